// The real clock and shell, and the printer file of every platform.
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <ctime>

#include "common/platform.h"

DateTime SystemPlatform::now() {
  const std::time_t t = std::time(nullptr);
  std::tm local{};
  localtime_r(&t, &local);
  return DateTime{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                  local.tm_hour,        local.tm_min,     local.tm_sec};
}

namespace {

// Runs /bin/sh with the given arguments and waits for it; the terminal stays its input and
// output. While it runs, an interrupt or quit typed at the terminal is the command's, not the
// program's: the program ignores both and takes them back afterwards, so that Ctrl-C in a
// shell escape never ends it with the circuit in memory. The command gets them as usual.
void run_shell(const char* const* argv) {
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  struct sigaction old_interrupt {};
  struct sigaction old_quit {};
  sigaction(SIGINT, &ignore, &old_interrupt);
  sigaction(SIGQUIT, &ignore, &old_quit);
  const pid_t pid = fork();
  if (pid == 0) {
    sigaction(SIGINT, &old_interrupt, nullptr);
    sigaction(SIGQUIT, &old_quit, nullptr);
    execv("/bin/sh", const_cast<char* const*>(argv));
    _exit(127);
  }
  if (pid > 0) {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  }
  sigaction(SIGINT, &old_interrupt, nullptr);
  sigaction(SIGQUIT, &old_quit, nullptr);
}

}  // namespace

void SystemPlatform::run_command(const std::string& line) {
  const char* argv[] = {"sh", "-c", line.c_str(), nullptr};
  run_shell(argv);
}

void SystemPlatform::run_nested_shell() {
  const char* argv[] = {"sh", "-i", nullptr};
  run_shell(argv);
}

std::unique_ptr<PrinterOutput> Platform::open_printer(int& error) {
  return open_printer_file(files(), "CIRQ.PRN", error);
}
