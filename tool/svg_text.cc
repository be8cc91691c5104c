// Escaped text and coordinates for the SVG pictures.
#include "tool/svg_text.h"

#include <charconv>

// Both helpers return new strings: one escapes text character by character for markup, the other
// prints a number with two decimals.
std::string xml_text(std::string_view text, bool keep_line_ends) {
  std::string out;
  for (const char ch : text) {
    switch (ch) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      default:
        // Without the cast, UTF-8 bytes from 0x80 up would be negative where char is signed and
        // turn into blanks.
        out += static_cast<unsigned char>(ch) < 0x20 && !(keep_line_ends && ch == '\n') ? ' ' : ch;
        break;
    }
  }
  return out;
}

std::string coordinate(double v) {
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::fixed, 2);
  // to_chars writes no terminating zero, so the end pointer sets the length.
  return std::string(buffer, result.ptr);
}
