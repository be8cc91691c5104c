// Texts that several parts of the circuit editor write.
#ifndef CIRQ_CIRCUIT_CIRCUIT_TEXTS_H
#define CIRQ_CIRCUIT_CIRCUIT_TEXTS_H

#include <string>
#include <string_view>

#include "common/config_image.h"

namespace circuit_texts {

// The colours of circuit entry: cyan on black, bold.
constexpr std::string_view ENTRY_COLOURS = " \x1b[40m\x1b[36m\x1b[1m";
constexpr std::string_view CANNOT_MODIFY_MACROMODEL = " \x1b[35m Cannot Modify a Macromodel, \x1b[37mDEL\x1b[35mete it, then \x1b[37mINS\x1b[35mert new Macromodel \x1b[36m";
constexpr std::string_view CAUTION_ZERO_VALUES = " \x1b[31mCaution:  One or both values zero";
constexpr std::string_view NODE_ABOVE_56 = " \x1b[31m Node number cannot exceed 56";

}  // namespace circuit_texts

// The configured text written after many of the editor's messages.
inline std::string message_suffix(const ConfigData& config) { return std::string(config.messageSuffix.view()); }

#endif  // CIRQ_CIRCUIT_CIRCUIT_TEXTS_H
