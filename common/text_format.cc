// Fixed-width number fields.
#include "common/text_format.h"

#include <cmath>

#include "common/number_digits.h"

namespace {

std::string fit(std::string text, int width) {
  if (static_cast<int>(text.size()) > width) return std::string(width, '*');
  return std::string(width - text.size(), ' ') + text;
}

}  // namespace

std::string format_int(long value, int width) { return fit(std::to_string(value), width); }

std::string format_fixed(double value, int width, int decimals) {
  if (!std::isfinite(value)) return std::string(width, '*');
  char buf[NUMBER_DIGITS_ROOM + 1];
  buf[print_fixed(buf, decimals, value)] = '\0';
  std::string text = buf;
  if (static_cast<int>(text.size()) > width) {
    if (text.rfind("0.", 0) == 0) {
      text.erase(0, 1);
    } else if (text.rfind("-0.", 0) == 0) {
      text.erase(1, 1);
    }
  }
  return fit(text, width);
}

std::string format_sci(double value, int width, int decimals) {
  if (!std::isfinite(value)) return std::string(width, '*');
  char buf[NUMBER_DIGITS_ROOM + 1];
  buf[print_sci(buf, decimals, value)] = '\0';
  return fit(buf, width);
}
