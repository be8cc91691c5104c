// Texts that only the top of CIRQ writes.
#ifndef CIRQ_SESSION_SESSION_TEXTS_H
#define CIRQ_SESSION_SESSION_TEXTS_H

#include <string_view>

#include "common/ansi.h"
#include "common/shared_texts.h"

namespace texts {

constexpr std::string_view IMPROPER_COMMAND = "   " ANSI_RED " Improper command";
constexpr std::string_view NORMAL_COLOURS = " " ANSI_RESET ANSI_WHITE ANSI_BOLD;

}  // namespace texts

#endif  // CIRQ_SESSION_SESSION_TEXTS_H
