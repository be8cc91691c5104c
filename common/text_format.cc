// Fixed-width number fields.
#include "common/text_format.h"

#include <cmath>
#include <string_view>

#include "common/number_digits.h"

namespace {

// Builds number fields by printing the digits to a local buffer and then placing them
// right-aligned in the caller's field. The put functions write in place without an end mark, and
// the format functions wrap them in a string of the same width. Digits that do not fit are not
// cut: the whole field turns to asterisks, as it does for infinities and NaN.
void stars(char* field, int width) {
  for (int k = 0; k < width; ++k) field[k] = '*';
}

// text right-aligned in width characters at field, or width asterisks where it does not fit.
void place(char* field, std::string_view text, int width) {
  const int size = static_cast<int>(text.size());
  if (size > width) return stars(field, width);
  for (int k = 0; k < width - size; ++k) field[k] = ' ';
  for (int k = 0; k < size; ++k) field[width - size + k] = text[k];
}

std::string fit(std::string_view text, int width) {
  std::string field(width, ' ');
  place(field.data(), text, width);
  return field;
}

}  // namespace

std::string format_int(long value, int width) { return fit(std::to_string(value), width); }

void put_fixed(char* field, double value, int width, int decimals) {
  if (!std::isfinite(value)) return stars(field, width);
  char buf[NUMBER_DIGITS_ROOM];
  std::string_view text(buf, print_fixed(buf, decimals, value));
  if (static_cast<int>(text.size()) > width) {
    // With 2 decimals, 0.25 in width 3 becomes .25; in width 2 that is still too long and place
    // writes asterisks.
    if (text.starts_with("0.")) {
      text.remove_prefix(1);
    } else if (text.starts_with("-0.")) {
      // The minus overwrites the zero before the first character goes: -0.25 becomes -.25.
      buf[1] = '-';
      text.remove_prefix(1);
    }
  }
  place(field, text, width);
}

void put_sci(char* field, double value, int width, int decimals) {
  if (!std::isfinite(value)) return stars(field, width);
  char buf[NUMBER_DIGITS_ROOM];
  place(field, std::string_view(buf, print_sci(buf, decimals, value)), width);
}

std::string format_fixed(double value, int width, int decimals) {
  std::string field(width, ' ');
  put_fixed(field.data(), value, width, decimals);
  return field;
}

std::string format_sci(double value, int width, int decimals) {
  std::string field(width, ' ');
  put_sci(field.data(), value, width, decimals);
  return field;
}
