// The signal handlers: only async-signal-safe calls (unlink, write, sigaction, raise).
#include "common/signal_ending.h"

#include <unistd.h>

#include <csignal>
#include <cstring>

#include "common/ansi.h"

namespace {

// Ends the program on an ending signal after the noted temporary file is removed and, if so
// chosen, the colours are reset. The handler shares only the path buffer and two flags with the
// rest of the program, and the buffer is written while its flag is 0, so a signal never meets a
// half-copied path. EndingSignalsHeld keeps the signals waiting around steps that must not be
// split.
constexpr std::size_t PATH_CAPACITY = 4096;
char temporary_path[PATH_CAPACITY];
volatile std::sig_atomic_t temporary_noted = 0;
volatile std::sig_atomic_t colours_reset = 1;

constexpr int ENDING_SIGNALS[] = {SIGINT, SIGTERM, SIGHUP};

extern "C" void end_by_signal(int signal_number) {
  if (temporary_noted) unlink(temporary_path);
  if (colours_reset) {
    static const char NORMAL[] = ANSI_RESET "\n";
    [[maybe_unused]] const ssize_t ignored = write(STDOUT_FILENO, NORMAL, sizeof NORMAL - 1);
  }
  struct sigaction standard {};
  standard.sa_handler = SIG_DFL;
  sigemptyset(&standard.sa_mask);
  sigaction(signal_number, &standard, nullptr);
  // Blocked while this handler runs: delivered, with its default action, as the handler returns.
  raise(signal_number);
}

}  // namespace

void end_cleanly_on_signals(ScreenOnSignal screen) {
  colours_reset = screen == ScreenOnSignal::ColoursReset ? 1 : 0;
  struct sigaction action {};
  action.sa_handler = end_by_signal;
  sigemptyset(&action.sa_mask);
  // With all three signals masked, a second one cannot break into the cleanup begun by the first.
  for (const int s : ENDING_SIGNALS) sigaddset(&action.sa_mask, s);
  for (const int s : ENDING_SIGNALS) {
    // A signal the program was started ignoring (nohup, a background job) stays ignored.
    struct sigaction before {};
    if (sigaction(s, nullptr, &before) == 0 && before.sa_handler == SIG_IGN) continue;
    sigaction(s, &action, nullptr);
  }
  std::signal(SIGXFSZ, SIG_IGN);
}

void note_temporary_file(const char* path) {
  temporary_noted = 0;
  const std::size_t n = std::strlen(path);
  // The terminating NUL needs room too: the longest path kept has 4095 characters.
  if (n >= PATH_CAPACITY) return;
  std::memcpy(temporary_path, path, n + 1);
  temporary_noted = 1;
}

void forget_temporary_file() { temporary_noted = 0; }

EndingSignalsHeld::EndingSignalsHeld() {
  sigset_t ending;
  sigemptyset(&ending);
  for (const int s : ENDING_SIGNALS) sigaddset(&ending, s);
  sigprocmask(SIG_BLOCK, &ending, &before_);
}

// Puts back the earlier mask instead of unblocking, so holds may be nested.
EndingSignalsHeld::~EndingSignalsHeld() { sigprocmask(SIG_SETMASK, &before_, nullptr); }
