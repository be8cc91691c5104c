// A real value in a fixed width with its multiplier letter: 9, 10 or 11 characters.
#ifndef CIRQ_COMMON_VALUE_DISPLAY_H
#define CIRQ_COMMON_VALUE_DISPLAY_H

#include <string>

#include "common/config_image.h"
#include "common/console.h"

enum class Width { Narrow = 9, Medium = 10, Wide = 11 };

// Fixed point followed by a blank and the letter of the value's display interval, or, for a
// value outside 1..1000 after scaling (outside every interval), the exponent form without letter.
std::string format_value(float value, Width width, const SuffixTable& suffixes);

// Writes format_value on unit u, continuing the open line.
void write_value(Console& con, Unit u, float value, Width width, const SuffixTable& suffixes);

#endif  // CIRQ_COMMON_VALUE_DISPLAY_H
