// Fixed-width number fields.
#include "common/text_format.h"

#include <cmath>
#include <string_view>

#include "common/number_digits.h"

namespace {

std::string fit(std::string_view text, int width) {
  const int size = static_cast<int>(text.size());
  if (size > width) return std::string(width, '*');
  std::string field(width, ' ');
  text.copy(field.data() + (width - size), text.size());
  return field;
}

}  // namespace

std::string format_int(long value, int width) { return fit(std::to_string(value), width); }

std::string format_fixed(double value, int width, int decimals) {
  if (!std::isfinite(value)) return std::string(width, '*');
  char buf[NUMBER_DIGITS_ROOM];
  std::string_view text(buf, print_fixed(buf, decimals, value));
  if (static_cast<int>(text.size()) > width) {
    if (text.starts_with("0.")) {
      text.remove_prefix(1);
    } else if (text.starts_with("-0.")) {
      buf[1] = '-';
      text.remove_prefix(1);
    }
  }
  return fit(text, width);
}

std::string format_sci(double value, int width, int decimals) {
  if (!std::isfinite(value)) return std::string(width, '*');
  char buf[NUMBER_DIGITS_ROOM];
  return fit(std::string_view(buf, print_sci(buf, decimals, value)), width);
}
