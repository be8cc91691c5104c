// Texts that more than one part of the programs writes.
#ifndef CIRQ_COMMON_SHARED_TEXTS_H
#define CIRQ_COMMON_SHARED_TEXTS_H

#include <string_view>

namespace texts {

constexpr std::string_view NO_CIRCUIT = "   \x1b[35mNo circuit installed...";
constexpr std::string_view NO_FREQUENCIES = "   \x1b[35mNo frequencies set...";
constexpr std::string_view NOT_IMPLEMENTED = " \x1b[44m Command not implemented this version \x1b[40m";
constexpr std::string_view SEPARATE_PROGRAM = "  SIGSHAPE program must be used separately.";
constexpr std::string_view COMMAND_DISREGARDED = " \x1b[41m  Command disregarded \x1b[40m";
// A shell command longer than any reader keeps: cut short it could do something else entirely.
constexpr std::string_view COMMAND_TOO_LONG = " \x1b[31m Command longer than 4096 characters, not run";
// A shell command holding a NUL: the part before it would run alone.
constexpr std::string_view COMMAND_HOLDS_NUL = " \x1b[31m Command holds a NUL character, not run";
constexpr std::string_view PROGRAM_STOPPED = "Stop - Program terminated.";

}  // namespace texts

#endif  // CIRQ_COMMON_SHARED_TEXTS_H
