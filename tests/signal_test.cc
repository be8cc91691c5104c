// How the programs end on a signal and under a file-size limit.
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "common/atomic_file.h"
#include "common/signal_ending.h"
#include "common/system_file_system.h"
#include "tests/session_fixture.h"
#include "tests/support/program_run.h"
#include "tests/support/test_circuit.h"

namespace fs = std::filesystem;

namespace {

// Ends real processes by a signal or a file-size limit and checks their status, their last output
// and the files they leave. Two tests start the cirq executable through run_program and read the
// outcome from ProgramRun. The third forks and does the writing in the child, because the signal
// has to arrive between the write and the rename.
constexpr int ENDING_SIGNALS[] = {SIGINT, SIGTERM, SIGHUP};
const std::string NORMAL_COLOURS = "\x1b[0m\n";

class SignalTest : public SessionTest {
 protected:
  fs::path cirq() const { return fs::path(CIRQ_RUN_DIR) / "cirq"; }
  // The names in the folder besides the configuration and help files.
  std::vector<std::string> made_files() const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) {
      const std::string name = e.path().filename().string();
      if (name != "CIRQ.CFG" && name != "CIRQMAIN.HLP" && name != "CIRQCKT.HLP") names.push_back(name);
    }
    // Directory iteration has no fixed order, so the names are sorted before they are compared
    // with a list.
    std::sort(names.begin(), names.end());
    return names;
  }
};

TEST_F(SignalTest, AFileSizeLimitFailsTheSaveAsAFullDiskDoes) {
  write_file("SRC.CQI", rc_low_pass_file());
  ProgramRun run;
  run.file_size_limit = 512;  // the solution of 31 frequencies takes some 1.9 kB
  run_program(cirq(), dir, "rea src\nfre 1,1k,-10\nprf\nsav big\nexi\n", run);
  // Passing the limit raises SIGXFSZ, whose default action ends the process, so surviving is
  // checked apart from the exit status.
  EXPECT_EQ(run.ended_by, 0) << "ended by signal " << run.ended_by;
  EXPECT_EQ(run.status, 0);
  EXPECT_NE(run.out.find("Disk operations ERROR...code =   27\n\n  Disk Operation cancelled"), std::string::npos);
  EXPECT_NE(run.out.find("Thank you for using CIRQ"), std::string::npos);
  EXPECT_EQ(made_files(), std::vector<std::string>{"SRC.CQI"});
}

TEST_F(SignalTest, CirqSetsTheColoursBackAndEndsByTheSignal) {
  for (const int sig : ENDING_SIGNALS) {
    ProgramRun run;
    run.signal_after = "CIRQ> ";
    run.signal = sig;
    run_program(cirq(), dir, "", run);
    EXPECT_EQ(run.ended_by, sig) << strsignal(sig);
    // With shorter output the subtraction below would wrap round and substr would throw.
    ASSERT_GE(run.out.size(), NORMAL_COLOURS.size());
    EXPECT_EQ(escape_bytes(run.out.substr(run.out.size() - NORMAL_COLOURS.size())), escape_bytes(NORMAL_COLOURS))
        << strsignal(sig);
  }
}

// A write in progress when the signal comes: the child writes through a temporary file and is
// ended before the rename. A program whose standard output may be data writes nothing to it.
TEST_F(SignalTest, TheTemporaryFileOfAWriteInProgressIsRemoved) {
  for (const ScreenOnSignal screen : {ScreenOnSignal::ColoursReset, ScreenOnSignal::Untouched}) {
    for (const int sig : ENDING_SIGNALS) {
      write_file("X.CQA", "old");
      int out[2];
      ASSERT_EQ(pipe(out), 0);
      const pid_t pid = fork();
      if (pid == 0) {
        dup2(out[1], STDOUT_FILENO);
        // Installed after the fork, so the test process keeps its own signal handling.
        end_cleanly_on_signals(screen);
        SystemFileSystem disk;
        AtomicFile file(disk);
        // The exit codes tell the parent how far a child got that was not ended by the signal: 1
        // when the open failed, 2 when it outlived raise. _exit leaves out the exit handlers and
        // stream flushing inherited from the test process.
        if (file.open("X.CQA", false) != 0) _exit(1);
        file.write("new");
        raise(sig);
        _exit(2);
      }
      // While the parent holds its own copy of the write end, read never sees the end of the pipe
      // and the loop below would wait for ever.
      close(out[1]);
      std::string said;
      char buf[256];
      ssize_t n;
      while ((n = read(out[0], buf, sizeof buf)) > 0) said.append(buf, static_cast<std::size_t>(n));
      close(out[0]);
      int status = 0;
      waitpid(pid, &status, 0);
      ASSERT_TRUE(WIFSIGNALED(status)) << strsignal(sig) << ": exit " << WEXITSTATUS(status);
      EXPECT_EQ(WTERMSIG(status), sig);
      EXPECT_EQ(made_files(), std::vector<std::string>{"X.CQA"}) << strsignal(sig);
      EXPECT_EQ(file("X.CQA"), "old");
      EXPECT_EQ(said, screen == ScreenOnSignal::ColoursReset ? NORMAL_COLOURS : "")
          << strsignal(sig);
    }
  }
}

// A signal that comes while the temporary file is being created: the child creates and removes
// temporary files in a loop and is ended at a moment that varies from run to run. Whatever
// moment the signal hits, no temporary file is left behind.
TEST_F(SignalTest, ASignalDuringTheCreateLeavesNoTemporaryFile) {
  for (int run = 0; run < 60; ++run) {
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t pid = fork();
    if (pid == 0) {
      close(ready[0]);
      end_cleanly_on_signals(ScreenOnSignal::Untouched);
      SystemFileSystem disk;
      [[maybe_unused]] const ssize_t said = write(ready[1], "r", 1);
      for (long n = 0;; ++n) {
        const std::string name = ".cirq_test_" + std::to_string(n);
        int handle = -1;
        if (disk.create_new(name, true, handle) == 0) disk.close(handle);
        disk.remove(name);
      }
    }
    close(ready[1]);
    char c;
    ASSERT_EQ(read(ready[0], &c, 1), 1);
    close(ready[0]);
    usleep(static_cast<useconds_t>(200 + 37 * run));
    kill(pid, SIGTERM);
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));
    ASSERT_EQ(made_files(), std::vector<std::string>{}) << "run " << run;
  }
}

// Each manual's EXIT STATUS gives the status a shell reports for the ending signals.
TEST(ExitStatus, ManualsListTheEndingSignals) {
  for (const char* page : {"man/cirq.1", "man/cirqcfg.1", "tool/cirqtool.1"}) {
    std::ifstream in(fs::path(CIRQ_SOURCE_DIR) / page, std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const std::size_t from = text.find(".SH EXIT STATUS");
    ASSERT_NE(from, std::string::npos) << page;
    const std::string section = text.substr(from, text.find(".SH", from + 1) - from);
    for (const int sig : ENDING_SIGNALS) {
      EXPECT_NE(section.find(std::to_string(128 + sig)), std::string::npos)
          << page << ": " << strsignal(sig);
    }
  }
}

}  // namespace
