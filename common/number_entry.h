// Typed numbers: fields of a line, numbers with multiplier letters, integers.
#ifndef CIRQ_COMMON_NUMBER_ENTRY_H
#define CIRQ_COMMON_NUMBER_ENTRY_H

#include <array>
#include <cstdint>
#include <string>

#include "common/config_image.h"
#include "common/fixed_text.h"

class Console;

// Fields 1..5 of a 64-character line (slot 0 unused), separated by ',', ';' or '/'.
// Columns 61 to 64 of the line are lost to the scan.
using Fields = std::array<FixedText<48>, 6>;
Fields split_fields(FixedText<64> line);

// How the letters after a typed number were understood. A number may be followed by a
// multiplier letter (exact case; K is kilo as k is), a unit name (H, F, Ohm, A, S, V, Hz, deg,
// dB, mho in any case) or a multiplier letter and a unit name; a multiplier letter takes precedence
// (47f is femto, 47F is 47 farad). Anything else, and letters before the number, is refused.
enum class NumberLetters {
  Fine,
  MegaForMilli,  // M before H or F: read as mega, with a warning
  Refused,
};

struct NumberReading {
  float value = 0.0f;
  NumberLetters letters = NumberLetters::Fine;
  std::string note;  // for a refusal, how to type it; for MegaForMilli, the warning
};

// The first three numbers of a 48-character text; a missing value is 0.
struct ThreeNumbers {
  float first = 0.0f;
  float second = 0.0f;
  float third = 0.0f;
  NumberLetters letters = NumberLetters::Fine;  // the first refusal, else the first warning
  std::string note;
};
ThreeNumbers read_three_numbers(const FixedText<48>& text, const SuffixTable& suffixes);

// One number with an optional multiplier letter; characters that do not fit are skipped.
// Digits beyond the 7 kept still count toward the power of ten; a typed zero mantissa stays
// zero (0k is 0, k alone 1000). The result never leaves the range of a 32-bit real: beyond
// it, it saturates.
NumberReading read_number(const FixedText<48>& field, const SuffixTable& suffixes);
// The value of read_number alone, for fields whose letters are not checked.
float parse_number(const FixedText<48>& field, const SuffixTable& suffixes);

// Writes the note of a typed number on the screen: a refusal in red (false: ask again or give
// up), the M warning in magenta (true).
bool number_accepted(Console& con, NumberLetters letters, const std::string& note);

// The rounded number (halves away from zero, saturated to 16 bits) when the text begins with
// a digit; otherwise -1.
std::int16_t text_to_integer(const FixedText<48>& text, const SuffixTable& suffixes);

// Rounds to the nearest integer, halves away from zero, and saturates to 16 bits.
std::int16_t round_to_int16(double value);

#endif  // CIRQ_COMMON_NUMBER_ENTRY_H
