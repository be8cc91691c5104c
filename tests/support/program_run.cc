// Running a real program under a pipe.
#include "tests/support/program_run.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <fstream>
#include <iterator>

namespace fs = std::filesystem;

// Forks and executes a program with its input and output on pipes and its error stream in a file,
// then gathers the outcome in a ProgramRun. The long form takes the arguments, limit and signal
// from the run it is given and writes the results back into it; the short form prepares such a run
// with arguments alone and calls the long one. The parent sends the input, collects output until
// it ends or a wait times out, and only then reaps the child and reads the error file.
void run_program(const std::filesystem::path& program, const std::filesystem::path& folder,
                 const std::string& input, ProgramRun& run) {
  // Standard error goes to a file of its own scratch folder, so that the program's folder holds
  // only what the test and the program put there.
  const fs::path err_file = fs::temp_directory_path() / ("cirq_run_err_" + std::to_string(getpid()));
  std::vector<std::string> words = {program.filename().string()};
  words.insert(words.end(), run.args.begin(), run.args.end());
  // argv points into the strings of words, so words must not change from here on; execv needs the
  // closing null.
  std::vector<char*> argv;
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  int to_child[2], from_child[2];
  if (pipe(to_child) != 0 || pipe(from_child) != 0) return;
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(to_child[0], 0);
    dup2(from_child[1], 1);
    // If the child kept this write end, its own standard input would never reach its end.
    close(to_child[1]);
    close(from_child[0]);
    const int err = open(err_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // Exit codes 125, 126 and 127 tell a failed redirection, folder change and exec apart. _exit
    // leaves the stream buffers copied from the parent unflushed.
    if (err < 0 || dup2(err, 2) < 0) _exit(125);
    if (run.file_size_limit >= 0) {
      const rlimit limit{static_cast<rlim_t>(run.file_size_limit), static_cast<rlim_t>(run.file_size_limit)};
      setrlimit(RLIMIT_FSIZE, &limit);
    }
    if (chdir(folder.c_str()) != 0) _exit(126);
    execv(program.c_str(), argv.data());
    _exit(127);
  }
  close(to_child[0]);
  // While the parent held this end too, read would never report the end of the output.
  close(from_child[1]);
  [[maybe_unused]] const ssize_t ignored = write(to_child[1], input.data(), input.size());
  const bool signalling = run.signal != 0 && !run.signal_after.empty();
  // Without a signal the program sees the end of its input now; otherwise the open pipe keeps a
  // reading program waiting.
  if (!signalling) close(to_child[1]);
  run.out.clear();
  char buf[4096];
  ssize_t n;
  bool sent = false;
  // A program that neither ends nor shows the awaited text within the time is killed.
  constexpr int PATIENCE_MS = 10000;
  pollfd readable{from_child[0], POLLIN, 0};
  for (;;) {
    // The time starts afresh with each wait, so a program printing every 5 seconds is not stopped.
    // A failed poll counts as a timeout.
    if (poll(&readable, 1, PATIENCE_MS) <= 0) {
      kill(pid, SIGKILL);
      break;
    }
    if ((n = read(from_child[0], buf, sizeof buf)) <= 0) break;
    run.out.append(buf, static_cast<std::size_t>(n));
    // The whole output is searched, so a text split between two reads is still found; sent keeps
    // the signal and the close to one time.
    if (signalling && !sent && run.out.find(run.signal_after) != std::string::npos) {
      kill(pid, run.signal);
      close(to_child[1]);
      sent = true;
    }
  }
  if (signalling && !sent) close(to_child[1]);
  close(from_child[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  // A program killed for taking too long ends with status -1 and ended_by SIGKILL.
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  run.ended_by = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
  std::ifstream err(err_file, std::ios::binary);
  run.err.assign(std::istreambuf_iterator<char>(err), std::istreambuf_iterator<char>());
  fs::remove(err_file);
}

ProgramRun run_program(const fs::path& program, const std::vector<std::string>& args,
                       const fs::path& folder, const std::string& input) {
  ProgramRun run;
  run.args = args;
  run_program(program, folder, input, run);
  return run;
}
