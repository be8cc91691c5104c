// How the programs end on a signal, and the one temporary file they may have to remove then.
#ifndef CIRQ_COMMON_SIGNAL_ENDING_H
#define CIRQ_COMMON_SIGNAL_ENDING_H

#include <csignal>

// What the handlers do to standard output: a program that colours the screen sets its colours
// back to normal; one whose standard output may be data (a CSV, a netlist) leaves it untouched.
enum class ScreenOnSignal { ColoursReset, Untouched };

// SIGINT, SIGTERM and SIGHUP remove the temporary file of a write in progress, set the terminal's
// colours back to normal (ColoursReset) and end the program by the same signal (its default
// action), so that the caller sees how it ended. SIGXFSZ is ignored: a write beyond the
// file-size limit then fails with EFBIG and is reported like a full disk.
void end_cleanly_on_signals(ScreenOnSignal screen = ScreenOnSignal::ColoursReset);

// The temporary file the signal handlers remove; the path is kept in a fixed buffer (a path too
// long for it is not kept). Only the machine's file system notes its temporary files.
void note_temporary_file(const char* path);
void forget_temporary_file();

// Holds back SIGINT, SIGTERM and SIGHUP while it lives; one that came meanwhile is delivered as
// it ends.
class EndingSignalsHeld {
 public:
  EndingSignalsHeld();
  ~EndingSignalsHeld();
  EndingSignalsHeld(const EndingSignalsHeld&) = delete;
  EndingSignalsHeld& operator=(const EndingSignalsHeld&) = delete;

 private:
  sigset_t before_;
};

#endif  // CIRQ_COMMON_SIGNAL_ENDING_H
