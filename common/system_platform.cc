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

// Runs /bin/sh with the given arguments and waits for it; the terminal stays its input and output.
void run_shell(const char* const* argv) {
  const pid_t pid = fork();
  if (pid < 0) return;
  if (pid == 0) {
    execv("/bin/sh", const_cast<char* const*>(argv));
    _exit(127);
  }
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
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
