// Texts that more than one part of the programs writes.
#ifndef CIRQ_COMMON_SHARED_TEXTS_H
#define CIRQ_COMMON_SHARED_TEXTS_H

#include <string_view>

#include "common/ansi.h"

namespace texts {

constexpr std::string_view NO_CIRCUIT = "   " ANSI_MAGENTA "No circuit installed...";
constexpr std::string_view NO_FREQUENCIES = "   " ANSI_MAGENTA "No frequencies set...";
constexpr std::string_view NOT_IMPLEMENTED =
    " " ANSI_ON_BLUE " Command not implemented this version " ANSI_ON_BLACK;
constexpr std::string_view SEPARATE_PROGRAM = "  SIGSHAPE program must be used separately.";
constexpr std::string_view COMMAND_DISREGARDED =
    " " ANSI_ON_RED "  Command disregarded " ANSI_ON_BLACK;
// A shell command longer than any reader keeps: cut short it could do something else entirely.
constexpr std::string_view COMMAND_TOO_LONG = " " ANSI_RED " Command longer than 4096 characters, not run";
// A shell command holding a NUL: the part before it would run alone.
constexpr std::string_view COMMAND_HOLDS_NUL = " " ANSI_RED " Command holds a NUL character, not run";
constexpr std::string_view PROGRAM_STOPPED = "Stop - Program terminated.";

}  // namespace texts

#endif  // CIRQ_COMMON_SHARED_TEXTS_H
