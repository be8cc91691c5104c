// Texts that only the top of CIRQ writes.
#ifndef CIRQ_SESSION_SESSION_TEXTS_H
#define CIRQ_SESSION_SESSION_TEXTS_H

#include <string_view>

#include "common/shared_texts.h"

namespace texts {

constexpr std::string_view IMPROPER_COMMAND = "   \x1b[31m Improper command";
constexpr std::string_view NORMAL_COLOURS = " \x1b[0m\x1b[37m\x1b[1m";

}  // namespace texts

#endif  // CIRQ_SESSION_SESSION_TEXTS_H
