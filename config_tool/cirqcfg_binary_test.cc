// The real cirqcfg in an empty folder: the file it writes lets the real cirq start there.
#include <filesystem>
#include <fstream>
#include <iterator>

#include "tests/session_fixture.h"
#include "tests/support/program_run.h"

namespace fs = std::filesystem;

namespace {

std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Runs program in the test's folder; its exit status, and its standard output in output.
int run_here(const fs::path& program, const std::string& input, std::string& output) {
  const ProgramRun run = run_program(program, {}, fs::current_path(), input);
  output = run.out;
  return run.status;
}

using CirqcfgBinaryTest = SessionTest;

TEST_F(CirqcfgBinaryTest, NewInstallationStartsCirq) {
  for (const auto& e : fs::directory_iterator(dir)) fs::remove(e.path());
  std::string out;
  // The real clock may or may not tick between the start and the clock check; when it asks,
  // the first blank line declines to set it and the second accepts the summary.
  ASSERT_EQ(run_here(fs::path(CIRQ_RUN_DIR) / "cirqcfg", "y\ne\na\n\n\n", out), 0);
  EXPECT_NE(out.find("\n          RENAME  CIRQN.EXE  CIRQ.EXE\n"), std::string::npos) << out;
  const std::string tail = "\n        CIRQ.CFG written...\n";
  ASSERT_GE(out.size(), tail.size());
  EXPECT_EQ(out.substr(out.size() - tail.size()), tail);
  EXPECT_EQ(file("CIRQ.CFG"), read_file(fs::path(CIRQ_RUN_DIR) / "CIRQ.CFG"));

  ASSERT_EQ(run_here(fs::path(CIRQ_RUN_DIR) / "cirq", "exi\n", out), 0);
  EXPECT_EQ(out.find("Error...unable to read"), std::string::npos) << out;
  EXPECT_NE(out.find("CIRQN (coprocessor) "), std::string::npos) << out;
  EXPECT_NE(out.find("Thank you for using CIRQ"), std::string::npos) << out;
}

}  // namespace
