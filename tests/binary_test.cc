// A few runs of the real programs in a copy of the run folder.
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "tests/session_fixture.h"

namespace fs = std::filesystem;

namespace {

struct Result {
  std::string out;
  int status = -1;
};

// Runs program in folder with input on its standard input; returns standard output and status.
Result run_program(const fs::path& program, const fs::path& folder, const std::string& input) {
  int to_child[2], from_child[2];
  if (pipe(to_child) != 0 || pipe(from_child) != 0) return {};
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(to_child[0], 0);
    dup2(from_child[1], 1);
    close(to_child[1]);
    close(from_child[0]);
    if (chdir(folder.c_str()) != 0) _exit(126);
    execl(program.c_str(), program.filename().c_str(), nullptr);
    _exit(127);
  }
  close(to_child[0]);
  close(from_child[1]);
  ssize_t ignored = write(to_child[1], input.data(), input.size());
  (void)ignored;
  close(to_child[1]);
  Result r;
  char buf[4096];
  ssize_t n;
  while ((n = read(from_child[0], buf, sizeof buf)) > 0) r.out.append(buf, static_cast<std::size_t>(n));
  close(from_child[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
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

TEST_F(BinaryTest, OlderConfigurationFileStillOffersTheVoltageSources) {
  // A CIRQ.CFG written before the voltage-source block: the built-in texts take its place.
  const fs::path cfg = fs::path(dir) / "CIRQ.CFG";
  const std::string whole = file("CIRQ.CFG");
  ASSERT_EQ(whole.size(), 3480u);
  {
    std::ofstream older(cfg, std::ios::binary | std::ios::trunc);
    older << whole.substr(0, 3240);
  }
  const Result r = run_program(cirq(), dir, "new\nV1,1,0\n1\nR1,1,2,1k\nR2,2,0,3k\n\nfre 1k,2k,1k\nnod 2\nprf\nexi\n");
  EXPECT_EQ(r.status, 0);
  EXPECT_NE(r.out.find("\nAC voltage (V), phase (deg): 1\n"), std::string::npos) << r.out;
  // 1 V over 1k and 3k: 750 mV, 20 log 0.75 = -2.50 dB.
  EXPECT_NE(r.out.find("   1.00000 kHz   750.00 mV     -2.50 db      0.00 deg"), std::string::npos) << r.out;
}

}  // namespace
