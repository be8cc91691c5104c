// Numbers as other programs read them: the shortest decimal that reads back to the same value,
// with a point as the decimal separator whatever the locale.
#ifndef CIRQ_TOOL_NUMBER_TEXT_H
#define CIRQ_TOOL_NUMBER_TEXT_H

#include <string>

// The shortest text that reads back as exactly this 32-bit real ("0.1", "4.7e-09", "-3").
std::string shortest_text(float value);
// The same for a 64-bit real.
std::string shortest_text(double value);

// An axis figure: up to three decimals, trailing zeros dropped ("-45", "2.5", "0").
std::string figure_text(double value);
// An axis figure with an SI prefix before the unit: "10 Hz", "1.5 kHz", "100 \u00b5s", "0 s".
std::string si_text(double value, const std::string& unit);

#endif  // CIRQ_TOOL_NUMBER_TEXT_H
