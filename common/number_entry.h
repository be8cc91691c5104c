// Typed numbers: fields of a line, numbers with multiplier letters, integers.
#ifndef CIRQ_COMMON_NUMBER_ENTRY_H
#define CIRQ_COMMON_NUMBER_ENTRY_H

#include <array>
#include <cstdint>

#include "common/config_image.h"
#include "common/fixed_text.h"

// Fields 1..5 of a 64-character line (slot 0 unused), separated by ',', ';' or '/'.
// Columns 61 to 64 of the line are lost to the scan.
using Fields = std::array<FixedText<48>, 6>;
Fields split_fields(FixedText<64> line);

// The first three numbers of a 48-character text; a missing value is 0.
struct ThreeNumbers {
  float first = 0.0f;
  float second = 0.0f;
  float third = 0.0f;
};
ThreeNumbers read_three_numbers(const FixedText<48>& text, const SuffixTable& suffixes);

// One number with an optional multiplier letter; characters that do not fit are skipped.
// The result never leaves the range of a 32-bit real: beyond it, it saturates.
float parse_number(const FixedText<48>& field, const SuffixTable& suffixes);

// The rounded number (halves away from zero, saturated to 16 bits) when the text begins with
// a digit; otherwise -1.
std::int16_t text_to_integer(const FixedText<48>& text, const SuffixTable& suffixes);

// Rounds to the nearest integer, halves away from zero, and saturates to 16 bits.
std::int16_t round_to_int16(double value);

#endif  // CIRQ_COMMON_NUMBER_ENTRY_H
