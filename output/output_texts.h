// Texts that both the tables and the plots write.
#ifndef CIRQ_OUTPUT_OUTPUT_TEXTS_H
#define CIRQ_OUTPUT_OUTPUT_TEXTS_H

#include <string_view>

#include "common/ansi.h"

namespace output_texts {

// Closes a table or plot in which some result was held at the largest 32-bit real: the table
// shows it as asterisks, the plot leaves it out.
// On the printer it is the job's last row, without colour.
constexpr std::string_view RESULTS_OVERFLOW = "Results shown as asterisks overflow the stored range (3.4E+38)";
constexpr std::string_view PLOTTED_RESULTS_OVERFLOW = "Results left out of the plot overflow the stored range (3.4E+38)";
constexpr std::string_view NOTE_COLOUR = " " ANSI_MAGENTA " ";

}  // namespace output_texts

#endif  // CIRQ_OUTPUT_OUTPUT_TEXTS_H
