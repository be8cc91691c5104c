// The real cirqcfg in an empty folder: the file it writes lets the real cirq start there.
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "tests/session_fixture.h"

namespace fs = std::filesystem;

namespace {

std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Runs program in the current folder with input as its standard input; its exit status.
int run_program(const fs::path& program, const std::string& input, std::string& output) {
  {
    std::ofstream in("input.txt", std::ios::binary);
    in << input;
  }
  const std::string command = "'" + program.string() + "' < input.txt > output.txt 2>&1";
  const int status = std::system(command.c_str());
  output = read_file("output.txt");
  fs::remove("input.txt");
  fs::remove("output.txt");
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

using CirqcfgBinaryTest = SessionTest;

TEST_F(CirqcfgBinaryTest, NewInstallationStartsCirq) {
  for (const auto& e : fs::directory_iterator(dir)) fs::remove(e.path());
  std::string out;
  // The real clock may or may not tick between the start and the clock check; when it asks,
  // the first blank line declines to set it and the second accepts the summary.
  ASSERT_EQ(run_program(fs::path(CIRQ_RUN_DIR) / "cirqcfg", "y\ne\na\n\n\n", out), 0);
  EXPECT_NE(out.find("\n          RENAME  CIRQN.EXE  CIRQ.EXE\n"), std::string::npos) << out;
  const std::string tail = "\n        CIRQ.CFG written...\n";
  ASSERT_GE(out.size(), tail.size());
  EXPECT_EQ(out.substr(out.size() - tail.size()), tail);
  EXPECT_EQ(file("CIRQ.CFG"), read_file(fs::path(CIRQ_RUN_DIR) / "CIRQ.CFG"));

  ASSERT_EQ(run_program(fs::path(CIRQ_RUN_DIR) / "cirq", "exi\n", out), 0);
  EXPECT_EQ(out.find("Error...unable to read"), std::string::npos) << out;
  EXPECT_NE(out.find("CIRQN (coprocessor) "), std::string::npos) << out;
  EXPECT_NE(out.find("Thank you for using CIRQ"), std::string::npos) << out;
}

}  // namespace
