// A line typed for the system's command interpreter, as cirq's dos and cirqcfg's pauses read it.
#ifndef CIRQ_COMMON_SHELL_LINE_H
#define CIRQ_COMMON_SHELL_LINE_H

#include <string>

class Console;

// Reads the whole line into line. False, with the refusal written on the screen, when it cannot
// be run as typed: longer than the console keeps, or holding a NUL character (the command
// interpreter would run only the part before it, which may do something else entirely).
bool read_shell_line(Console& con, std::string& line);

#endif  // CIRQ_COMMON_SHELL_LINE_H
