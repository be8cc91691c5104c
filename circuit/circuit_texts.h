// Texts that several parts of the circuit editor write.
#ifndef CIRQ_CIRCUIT_CIRCUIT_TEXTS_H
#define CIRQ_CIRCUIT_CIRCUIT_TEXTS_H

#include <string>
#include <string_view>

#include "common/ansi.h"
#include "common/config_image.h"

namespace circuit_texts {

// The colours of circuit entry: cyan on black, bold.
constexpr std::string_view ENTRY_COLOURS = " " ANSI_ON_BLACK ANSI_CYAN ANSI_BOLD;
constexpr std::string_view CANNOT_MODIFY_MACROMODEL =
    " " ANSI_MAGENTA " Cannot Modify a Macromodel, " ANSI_WHITE "DEL" ANSI_MAGENTA
    "ete it, then " ANSI_WHITE "INS" ANSI_MAGENTA "ert new Macromodel " ANSI_CYAN;
constexpr std::string_view CAUTION_ZERO_VALUES = " " ANSI_RED "Caution:  One or both values zero";
constexpr std::string_view NODE_ABOVE_56 = " " ANSI_RED " Node number cannot exceed 56";

}  // namespace circuit_texts

// The configured text written after many of the editor's messages.
inline std::string message_suffix(const ConfigData& config) { return std::string(config.messageSuffix.view()); }

#endif  // CIRQ_CIRCUIT_CIRCUIT_TEXTS_H
