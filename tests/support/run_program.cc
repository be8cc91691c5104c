// Runs a real program with its standard streams in files beside the test's folder.
#include "tests/support/run_program.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <iterator>

namespace fs = std::filesystem;

namespace {

// Runs a program to its end with its three standard streams redirected to files, so the parent
// need not feed or drain it meanwhile. run_program writes the input file, forks, waits for the
// child, and only then reads both output files through slurp and deletes their folder. An output
// file that cannot be opened reads as empty text.
std::string slurp(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

}  // namespace

ProgramRun run_program(const fs::path& program, const std::vector<std::string>& args,
                       const fs::path& folder, const std::string& input,
                       std::size_t address_space_limit) {
  // The streams live in a scratch folder of their own, so the program's folder holds only what
  // the test and the program put there.
  const fs::path streams = fs::temp_directory_path() / ("cirq_run_" + std::to_string(getpid()));
  // The process id keeps test processes apart; calls within one process reuse the name, so they
  // must not overlap.
  fs::create_directories(streams);
  const fs::path in_file = streams / "in", out_file = streams / "out", err_file = streams / "err";
  {
    // The block closes the stream, so the input is complete on disk before the child opens it.
    std::ofstream in(in_file, std::ios::binary);
    in << input;
  }
  std::vector<std::string> words = {program.filename().string()};
  words.insert(words.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);

  ProgramRun run;
  const pid_t pid = fork();
  if (pid == 0) {
    const int in = open(in_file.c_str(), O_RDONLY);
    const int out = open(out_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int err = open(err_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (in < 0 || out < 0 || err < 0 || dup2(in, 0) < 0 || dup2(out, 1) < 0 || dup2(err, 2) < 0)
      _exit(125);
    if (chdir(folder.c_str()) != 0) _exit(126);
    // Set in the child only, and kept across execv, so the parent's own address space stays
    // unlimited by it.
    if (address_space_limit > 0) {
      const rlimit limit{address_space_limit, address_space_limit};
      if (setrlimit(RLIMIT_AS, &limit) != 0) _exit(126);
    }
    execv(program.c_str(), argv.data());
    _exit(127);
  }
  int status = 0;
  // A failed fork or an end by a signal leaves status at -1.
  if (pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status))
    run.status = WEXITSTATUS(status);
  run.out = slurp(out_file);
  run.err = slurp(err_file);
  fs::remove_all(streams);
  return run;
}
