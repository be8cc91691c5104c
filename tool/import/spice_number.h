// Numbers as SPICE reads them: a real, an optional scale suffix, and letters after it ignored.
#ifndef CIRQ_TOOL_IMPORT_SPICE_NUMBER_H
#define CIRQ_TOOL_IMPORT_SPICE_NUMBER_H

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

struct SpiceNumberReading {
  double value = 0.0;
  std::size_t length = 0;   // the characters read: the number, its suffix and what follows it
  std::string scale;        // the suffix as written ("k", "Meg", "µ"); empty for none
  std::string after_scale;  // what follows the suffix: a unit ("Ohm"), or digits ("7" of 4k7)
  bool greek_mu = false;    // μ (U+03BC) where a suffix stands, which SPICE does not read as micro
};

// Reads the number at the start of text, as ngspice does: digits with a point and an exponent,
// then a scale suffix (t g meg k m mil u µ n p f, in any case; after an exponent too, so 1e-3F
// is 1e-18), then letters and digits that are skipped (10uF, 1kohm, and the 7 of 4k7). Nothing
// when the text does not begin with a number.
// Inside a {expression} ngspice reads mil as milli (1mil is 1e-3 there).
enum class NumberPlace { Card, Expression };
std::optional<SpiceNumberReading> read_spice_number(std::string_view text,
                                                    NumberPlace place = NumberPlace::Card);

// The number when the whole text is one (its units included); nothing otherwise.
std::optional<double> spice_number(std::string_view text);

// "4k7 is read as 4k, as SPICE reads it; write 4.7k for 4.7 kOhm" for a number whose suffix is
// followed by digits, else empty. unit: "Ohm", "F", "H" ... or empty.
std::string digits_after_suffix_warning(std::string_view text, const SpiceNumberReading& number,
                                        std::string_view unit);

// The text in lower case (ASCII letters only).
std::string lower(std::string_view text);
inline char lower_char(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}
// Whether text is word, letters compared without case; word is written in lower case.
bool is_word(std::string_view text, std::string_view word);

#endif  // CIRQ_TOOL_IMPORT_SPICE_NUMBER_H
