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

// The value, or 0 when it is written as zero with the given decimals: no fixed-point field
// shows a minus sign on a value that rounds to zero (-0.001 degrees is 0.00).
float without_negative_zero(float value, int decimals);

// Writes format_value on unit u, continuing the open line.
void write_value(Console& con, Unit u, float value, Width width, const SuffixTable& suffixes);

#endif  // CIRQ_COMMON_VALUE_DISPLAY_H
