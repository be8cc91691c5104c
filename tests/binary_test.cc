// A few runs of the real programs in a copy of the run folder.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "tests/session_fixture.h"
#include "tests/support/program_run.h"

namespace fs = std::filesystem;

namespace {

struct Result {
  std::string out;
  int status = -1;
};

// What the program writes when it has no configuration to start with.
std::string stopped_output() {
  return lit("\\e[31m Error...unable to read Configuration File...CIRQ terminated\n"
             "\\e[0m\\e[37m\\e[1m\nStop - Program terminated.\n");
}

// The same with the address space limited to memory bytes, input and output going through files
// of the folder (so that neither side waits for the other however much is written).
Result run_program_limited(const fs::path& program, const fs::path& folder, const std::string& input,
                           rlim_t memory) {
  { std::ofstream(folder / "typed.in", std::ios::binary) << input; }
  const pid_t pid = fork();
  if (pid == 0) {
    if (chdir(folder.c_str()) != 0) _exit(126);
    const int in = open("typed.in", O_RDONLY);
    const int out = open("screen.out", O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (in < 0 || out < 0 || dup2(in, 0) < 0 || dup2(out, 1) < 0) _exit(126);
    const rlimit limit{memory, memory};
    if (setrlimit(RLIMIT_AS, &limit) != 0) _exit(126);
    execl(program.c_str(), program.filename().c_str(), nullptr);
    _exit(127);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  Result r;
  r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  std::ifstream out(folder / "screen.out", std::ios::binary);
  r.out.assign(std::istreambuf_iterator<char>(out), std::istreambuf_iterator<char>());
  return r;
}

class BinaryTest : public SessionTest {
 protected:
  fs::path cirq() const { return fs::path(CIRQ_RUN_DIR) / "cirq"; }
};

TEST_F(BinaryTest, ImproperAndNotImplementedCommandsThenExit) {
  const ProgramRun r = run_program(cirq(), {}, dir, "p f\nxyz\ndia\nexi\n");
  EXPECT_EQ(r.status, 0);
  const std::string prompt = lit("\n\\e[1m\\e[40m\\e[33m\nCIRQ>   \\e[37m");
  const std::string expected_tail =
      prompt + "p f\n \n" + lit("  \\e[35mNo circuit installed...") +  // p f: the frequency table
      prompt + "xyz\n \n" + lit("  \\e[31m Improper command...check and retry") + prompt +
      "dia\n \n" + " No diagnostics this time..." + prompt + "exi\n \n" +
      lit("\\e[0m\\e[2J\\e[1m") + "\n \n" + std::string(26, ' ') + "Thank you for using CIRQ  :)\n";
  ASSERT_GE(r.out.size(), expected_tail.size());
  EXPECT_EQ(escape_bytes(r.out.substr(r.out.size() - expected_tail.size())),
            escape_bytes(expected_tail));
}

TEST_F(BinaryTest, AVeryLongLineNeedsNoMoreMemoryThanAShortOne) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the address sanitizer reserves more address space than the limit allows";
#else
  // 32 MB of address space hold the whole program several times over, but not the line.
  const std::string remark = "Remark kept " + std::string(40'000'000, 'x');
  const Result r = run_program_limited(cirq(), dir, "rem\n" + remark + "\nset\nexi\n", 32u << 20);
  EXPECT_EQ(r.status, 0);
  // The line was read to its end, its first 48 characters kept, and the session went on.
  EXPECT_NE(r.out.find("Remarks: Remark kept " + std::string(36, 'x') + "\n"), std::string::npos);
  EXPECT_NE(r.out.find("Thank you for using CIRQ"), std::string::npos);
#endif
}

// Standard input that cannot be read (closed, a folder, open only for writing) ends the session
// as the end of the input does.
TEST_F(BinaryTest, UnreadableStandardInputIsTheEndOfInput) {
  for (const char* input : {"<&-", "< .", "0>/dev/null"}) {
    const std::string command =
        "cd '" + dir + "' && '" + cirq().string() + "' " + input + " > screen.out";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status)) << command;
    EXPECT_EQ(WEXITSTATUS(status), 0) << command;
    EXPECT_NE(file("screen.out").find("Thank you for using CIRQ"), std::string::npos) << command;
  }
}

TEST_F(BinaryTest, MissingConfigurationFileStops) {
  // A copy of the program in a folder of its own, with no CIRQ.CFG in any folder it searches.
  fs::remove(fs::path(dir) / "CIRQ.CFG");
  const fs::path alone = fs::path(dir) / "bin" / "cirq";
  fs::create_directory(alone.parent_path());
  fs::copy_file(cirq(), alone);
  const ProgramRun r = run_program(alone, {}, dir, "exi\n");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(escape_bytes(r.out), escape_bytes(stopped_output()));
}

TEST_F(BinaryTest, AFolderNamedCirqCfgStopsWithTheMessage) {
  // The real program ended here with an uncaught exception and status 134.
  fs::remove(fs::path(dir) / "CIRQ.CFG");
  fs::create_directory(fs::path(dir) / "CIRQ.CFG");
  const ProgramRun r = run_program(cirq(), {}, dir, "exi\n");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(escape_bytes(r.out), escape_bytes(stopped_output()));
}

TEST_F(BinaryTest, RunFolderServesAnEmptyFolder) {
  // The build's program, started elsewhere, takes CIRQ.CFG and the help files from its own
  // folder and leaves the folder it runs in as it was.
  for (const auto& e : fs::directory_iterator(dir)) fs::remove_all(e.path());
  const ProgramRun r = run_program(cirq(), {}, dir, "hel\nn\nnew\n?\nn\n\nexi\n");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out.find("Error...unable to read"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("CIRQ HELP 1/6"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("BRANCH ENTRY 1/6"), std::string::npos) << r.out;
  EXPECT_TRUE(fs::is_empty(dir));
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
  const ProgramRun r = run_program(cirq(), {}, dir, "new\nV1,1,0\n1\nR1,1,2,1k\nR2,2,0,3k\n\nfre 1k,2k,1k\nnod 2\nprf\nexi\n");
  EXPECT_EQ(r.status, 0);
  EXPECT_NE(r.out.find("\nV1 AC voltage (V), phase (deg): 1\n"), std::string::npos) << r.out;
  // 1 V over 1k and 3k: 750 mV, 20 log 0.75 = -2.50 dB.
  EXPECT_NE(r.out.find("   1.00000 kHz   750.00 mV     -2.50 db      0.00 deg"), std::string::npos) << r.out;
}

}  // namespace
