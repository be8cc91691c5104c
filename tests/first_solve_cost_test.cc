// What a small run costs against an empty one, counted in instructions by valgrind's callgrind:
// the solver's workspace (the pivoting fallback's matrices above all) is sized and cleared only
// for what a circuit needs, so the first solve of a run does not clear half a megabyte.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>

#include "tests/session_fixture.h"

namespace fs = std::filesystem;

namespace {

class FirstSolveCost : public SessionTest {
 protected:
  // The instructions of a run of cirq with the script on its standard input; 0 if not counted.
  long instructions(const std::string& name, const std::string& script) {
    const fs::path input = fs::path(dir) / (name + ".in");
    std::ofstream(input) << script;
    const fs::path log = fs::path(dir) / (name + ".log");
    const std::string command = "cd '" + dir +
                                "' && valgrind --tool=callgrind --callgrind-out-file=/dev/null '" +
                                (fs::path(CIRQ_RUN_DIR) / "cirq").string() + "' < '" +
                                input.string() + "' > /dev/null 2> '" + log.string() + "'";
    if (std::system(command.c_str()) != 0) return 0;
    std::ifstream in(log);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::smatch m;
    if (!std::regex_search(text, m, std::regex("Collected : ([0-9]+)"))) return 0;
    return std::stol(m[1]);
  }
};

TEST_F(FirstSolveCost, ASmallRunCostsAtMostHalfAgainAnEmptyOne) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the sanitizers' own work would be counted";
#endif
  if (std::system("valgrind --version > /dev/null 2>&1") != 0) {
    GTEST_SKIP() << "valgrind is not installed";
  }
  const long empty = instructions("empty", "exi\n");
  const long small = instructions(
      "small", "new\nV1,1,0,1\nR1,1,2,1k\nC1,2,3,1u\nR2,3,0,1k\n\nfre 10,1k,-10\nprf\nexi\n");
  ASSERT_GT(empty, 0);
  ASSERT_GT(small, 0);
  EXPECT_LE(static_cast<double>(small), 1.5 * static_cast<double>(empty))
      << small << " against " << empty;
}

}  // namespace
