// A few runs of the real programs in a copy of the run folder.
#include <filesystem>
#include <fstream>

#include "tests/session_fixture.h"
#include "tests/support/program_run.h"

namespace fs = std::filesystem;

namespace {

struct Result {
  std::string out;
  int status = -1;
};

Result run_program(const fs::path& program, const fs::path& folder, const std::string& input) {
  ProgramRun run;
  ::run_program(program, folder, input, run);
  return {run.out, run.status};
}

class BinaryTest : public SessionTest {
 protected:
  fs::path cirq() const { return fs::path(CIRQ_RUN_DIR) / "cirq"; }
};

TEST_F(BinaryTest, ImproperAndNotImplementedCommandsThenExit) {
  const Result r = run_program(cirq(), dir, "p f\nxyz\ndia\nexi\n");
  EXPECT_EQ(r.status, 0);
  const std::string prompt = lit("\n\\e[1m\\e[40m\\e[33m\nCIRQ>   \\e[37m");
  const std::string expected_tail =
      prompt + "p f\n \n" + lit("  \\e[35mNo circuit installed...") +  // p f: the frequency table
      prompt + "xyz\n \n" + lit("  \\e[31m Improper command...check and retry") +
      prompt + "dia\n \n" + " No diagnostics this time..." +
      prompt + "exi\n \n" + lit("\\e[0m\\e[2J\\e[1m") + "\n \n" + std::string(26, ' ') +
      "Thank you for using CIRQ  :)\n";
  ASSERT_GE(r.out.size(), expected_tail.size());
  EXPECT_EQ(escape_bytes(r.out.substr(r.out.size() - expected_tail.size())), escape_bytes(expected_tail));
}

TEST_F(BinaryTest, MissingConfigurationFileStops) {
  fs::remove(fs::path(dir) / "CIRQ.CFG");
  const Result r = run_program(cirq(), dir, "exi\n");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(escape_bytes(r.out),
            escape_bytes(lit("\\e[31m Error...unable to read Configuration File...CIRQ terminated\n"
                             "\\e[0m\\e[37m\\e[1m\nStop - Program terminated.\n")));
}

}  // namespace
