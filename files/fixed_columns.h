// The fixed-column text of circuit and solution files: fields written right-aligned, lines split
// and fields read back with nothing left unchecked.
#ifndef CIRQ_FILES_FIXED_COLUMNS_H
#define CIRQ_FILES_FIXED_COLUMNS_H

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/printable_text.h"

// Every line a program file holds ends with carriage return and line feed.
constexpr std::string_view LINE_END = "\r\n";

// The range of the 16-bit integer fields.
constexpr long INT16_LOW = -32768;
constexpr long INT16_HIGH = 32767;

// An integer right-aligned in width characters (asterisks when it does not fit).
std::string integer_field(long value, int width);
// A real in scientific form, one digit before the point and the given number of decimals,
// right-aligned in width characters.
std::string real_field(double value, int width, int decimals);
// The same for a 32-bit real, rounded from the shortest decimal that reads back as that real:
// 4.7e-9 entered is written 4.7000000E-09, not as the digits of its binary neighbour
// (4.6999999E-09). With 9 decimals every 32-bit real reads back exactly.
std::string real32_field(float value, int width, int decimals);

// Where a file leaves its layout: the 1-based line and what is wrong there.
struct LayoutError {
  int line = 0;
  std::string reason;
};

// The lines of a file, each without its line end; lines may end in CR LF or in LF alone, and
// the last one may lack its line end.
std::vector<std::string_view> split_lines(std::string_view content);

// A whole field: optional blanks around an optionally signed run of digits.
std::optional<long> parse_integer_field(std::string_view field);
// A whole field: optional blanks around a decimal number with optional point and exponent.
// Infinities, "nan", asterisks and anything else are refused, as are values beyond a double.
std::optional<double> parse_real_field(std::string_view field);

// Reads the fields of one line from left to right; the first failure is kept as a LayoutError.
class FieldReader {
 public:
  FieldReader(std::string_view line, int line_number, std::size_t expected_length);

  // The next field as a 16-bit integer within [low, high].
  std::int16_t integer(int width, std::string_view what, long low, long high);
  // The next field as a 32-bit real: a finite number within the range of a float.
  float real32(int width, std::string_view what);
  // The next field as a finite 64-bit real.
  double real64(int width, std::string_view what);
  // The next field as it stands, refused when it holds a control character: what a file's
  // text carries reaches the screen, where an escape sequence would act. Text fields are
  // written through printable_text, so that a typed tab or escape cannot make a file this
  // refuses.
  std::string_view text(int width, std::string_view what);

  // Refuses the line with the reason given, unless an earlier failure is already kept.
  void fail(std::string reason);
  bool ok() const { return !error_.has_value(); }
  const std::optional<LayoutError>& error() const { return error_; }

 private:
  std::string_view next(int width);
  std::string_view line_;
  std::size_t position_ = 0;
  int line_number_;
  std::optional<LayoutError> error_;
};

#endif  // CIRQ_FILES_FIXED_COLUMNS_H
