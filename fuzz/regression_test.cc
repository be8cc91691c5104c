// Every input kept in fuzz/corpus/<target>/ and fuzz/regressions/<target>/ runs through its
// target here, so what once failed stays fixed.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "fuzz/fuzz_targets.h"

namespace fs = std::filesystem;

namespace {

TEST(FuzzCorpus, EveryKeptInputRunsCleanly) {
  int inputs = 0;
  for (const FuzzTarget& target : fuzz_targets()) {
    for (const char* kind : {"corpus", "regressions"}) {
      const fs::path folder = fs::path(CIRQ_SOURCE_DIR) / "fuzz" / kind / target.name;
      if (!fs::is_directory(folder)) continue;
      for (const auto& entry : fs::directory_iterator(folder)) {
        std::ifstream in(entry.path(), std::ios::binary);
        const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        SCOPED_TRACE(entry.path().string());
        EXPECT_EQ(target.run(bytes.data(), bytes.size()), 0);
        ++inputs;
      }
    }
  }
  EXPECT_GT(inputs, 0);
}

}  // namespace
