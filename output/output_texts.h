// Texts that both the tables and the plots write.
#ifndef CIRQ_OUTPUT_OUTPUT_TEXTS_H
#define CIRQ_OUTPUT_OUTPUT_TEXTS_H

#include <string_view>

namespace output_texts {

// Closes a table or plot in which some result was held at the largest 32-bit real.
constexpr std::string_view RESULTS_OVERFLOW = " \x1b[35m Results shown as asterisks overflow the stored range (3.4E+38)";

}  // namespace output_texts

#endif  // CIRQ_OUTPUT_OUTPUT_TEXTS_H
