// The real platform's shell escape: an interrupt while the command runs is not the program's.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>

#include "common/platform.h"

namespace {

volatile std::sig_atomic_t interrupts = 0;
void count_interrupt(int) { interrupts = interrupts + 1; }

TEST(SystemPlatform, InterruptAndQuitDuringACommandAreIgnored) {
  if (std::system("test -x /bin/sh") != 0) GTEST_SKIP() << "no /bin/sh to run commands with";
  // Ctrl-C at the terminal reaches the whole foreground group: the command sends both signals
  // to the program that runs it. Without the mend the default action ends the test process.
  auto previous = std::signal(SIGINT, count_interrupt);
  SystemPlatform sys;
  sys.run_command("kill -INT $PPID; kill -QUIT $PPID; sleep 0.1");
  EXPECT_EQ(interrupts, 0);
  // Afterwards the program's own handling is back.
  std::raise(SIGINT);
  EXPECT_EQ(interrupts, 1);
  std::signal(SIGINT, previous);
}

}  // namespace
