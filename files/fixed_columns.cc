// Fixed-column fields of the program's data files.
#include "files/fixed_columns.h"

#include <charconv>
#include <cmath>

#include "common/printable_text.h"
#include "common/text_format.h"
#include "common/utf8_text.h"

namespace {

// Doubles from here on round to infinity as floats: the largest float plus half its spacing.
const double FLOAT_LIMIT = std::ldexp(1.0, 128) - std::ldexp(1.0, 103);

// Only the space character is stripped; a tab stays in the field and makes the number parsers
// refuse it.
std::string_view strip_blanks(std::string_view field) {
  while (!field.empty() && field.front() == ' ') field.remove_prefix(1);
  while (!field.empty() && field.back() == ' ') field.remove_suffix(1);
  return field;
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Skips a run of digits; false when there is none.
bool skip_digits(std::string_view text, std::size_t& i) {
  const std::size_t start = i;
  while (i < text.size() && is_digit(text[i])) ++i;
  return i > start;
}

// [sign] (digits [. [digits]] | . digits) [(E|e) [sign] digits], the whole text.
bool is_decimal_number(std::string_view text) {
  // The index i moves through the parts in order: "5.", ".5" and "-1.0E+03" pass, while ".", "1E"
  // and "1.0D3" fail. Words such as "inf" and "nan", which std::from_chars would accept, fail here
  // too.
  std::size_t i = 0;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  const bool whole = skip_digits(text, i);
  bool fraction = false;
  if (i < text.size() && text[i] == '.') {
    ++i;
    fraction = skip_digits(text, i);
  }
  if (!whole && !fraction) return false;
  if (i < text.size() && (text[i] == 'E' || text[i] == 'e')) {
    ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    if (!skip_digits(text, i)) return false;
  }
  return i == text.size();
}

}  // namespace

std::string integer_field(long value, int width) { return format_int(value, width); }

std::string real_field(double value, int width, int decimals) { return format_sci(value, width, decimals); }

// Goes through the shortest digits that identify the float, so that widening to double adds no
// stray ones: 0.1f widened directly would show as 1.000000015E-01 with nine decimals, but here it
// becomes the double 0.1 first.
std::string real32_field(float value, int width, int decimals) {
  if (!std::isfinite(value)) return format_sci(value, width, decimals);
  // The longest shortest form of a float, such as -1.17549435e-38, takes 15 characters, so the
  // conversion cannot run out of room.
  char shortest[32];
  const auto written = std::to_chars(shortest, shortest + sizeof shortest, value, std::chars_format::scientific);
  double decimal = value;
  std::from_chars(shortest, written.ptr, decimal);
  return format_sci(decimal, width, decimals);
}

// The lines are views into content, which must outlive them. "A\r\nB\r\n" gives two lines, not a
// third empty one; a blank line in between is kept, and empty content gives no lines.
std::vector<std::string_view> split_lines(std::string_view content) {
  std::vector<std::string_view> lines;
  while (!content.empty()) {
    const std::size_t end = content.find('\n');
    std::string_view line = content.substr(0, end);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    if (end == std::string_view::npos) break;
    content.remove_prefix(end + 1);
  }
  return lines;
}

std::optional<long> parse_integer_field(std::string_view field) {
  std::string_view text = strip_blanks(field);
  const bool plus = !text.empty() && text.front() == '+';
  if (plus) text.remove_prefix(1);
  // std::from_chars takes a minus but no plus, hence the plus removed by hand. This test then
  // keeps "++5" and "+-5" from passing as numbers, and refuses a blank field.
  if (text.empty() || text.front() == '+' || (plus && text.front() == '-')) return std::nullopt;
  long value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Both tests are needed: ec catches a value too large for long, and the end position catches
  // leftovers, as in "12 3", where parsing stops at the inner blank.
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

std::optional<double> parse_real_field(std::string_view field) {
  std::string_view text = strip_blanks(field);
  if (!is_decimal_number(text)) return std::nullopt;
  // The shape check has already refused empty text, so front() has a character to look at.
  if (text.front() == '+') text.remove_prefix(1);
  double value = 0.0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
  return value;
}

// A wrong length is recorded before any field is read, so the number readers then return zero and
// this error is the one reported.
FieldReader::FieldReader(std::string_view line, int line_number, std::size_t expected_length)
    : line_(line), line_number_(line_number) {
  if (line.size() != expected_length) {
    fail("it has " + std::to_string(line.size()) + " characters where " +
         std::to_string(expected_length) + " belong");
  }
}

void FieldReader::fail(std::string reason) {
  // The first error wins, since later ones may merely follow from it.
  if (!error_) error_ = LayoutError{line_number_, std::move(reason)};
}

// The position advances by the full width even past the end of the line, where the field comes
// back empty or shortened, so later fields keep their columns.
std::string_view FieldReader::next(int width) {
  std::string_view field;
  if (position_ < line_.size()) field = line_.substr(position_, static_cast<std::size_t>(width));
  position_ += static_cast<std::size_t>(width);
  return field;
}

// Both bounds are inclusive and must themselves fit 16 bits, because the accepted value is
// narrowed without another test. A returned 0 may be a real value or a failure; ok() tells which.
std::int16_t FieldReader::integer(int width, std::string_view what, long low, long high) {
  const std::string_view field = next(width);
  if (!ok()) return 0;
  const std::optional<long> value = parse_integer_field(field);
  if (!value) {
    fail(std::string(what) + " is not a whole number");
    return 0;
  }
  if (*value < low || *value > high) {
    fail(std::string(what) + " " + std::to_string(*value) + " lies outside " + std::to_string(low) +
         " to " + std::to_string(high));
    return 0;
  }
  return static_cast<std::int16_t>(*value);
}

double FieldReader::real64(int width, std::string_view what) {
  const std::string_view field = next(width);
  if (!ok()) return 0.0;
  const std::optional<double> value = parse_real_field(field);
  if (!value) {
    fail(std::string(what) + " is not a finite number");
    return 0.0;
  }
  return *value;
}

float FieldReader::real32(int width, std::string_view what) {
  const double value = real64(width, what);
  if (!ok()) return 0.0f;
  // A value exactly at the limit lies halfway and would round to infinity, hence >=. 3.4028235E+38
  // is accepted and 3.403E+38 refused, while a tiny value such as 1E-50 passes and becomes zero.
  if (std::fabs(value) >= FLOAT_LIMIT) {
    fail(std::string(what) + " is beyond the range of the program's numbers");
    return 0.0f;
  }
  return static_cast<float>(value);
}

// The field is returned with its blanks, and also after a failure, so the caller has to consult
// ok() before keeping it.
std::string_view FieldReader::text(int width, std::string_view what) {
  const std::string_view field = next(width);
  if (!ok()) return field;
  for (std::size_t at = 0; at < field.size();) {
    const Utf8Character c = character_at(field, at);
    if (is_control_code(c.code)) {
      fail(std::string(what) + " holds the control character of code " + std::to_string(c.code));
      break;
    }
    // Steps by whole decoded characters, so the later bytes of a multi-byte character are not
    // tested as codes of their own.
    at += c.length;
  }
  return field;
}
