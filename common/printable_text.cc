// Control characters kept from the screen.
#include "common/printable_text.h"

// Tells control characters by byte code alone, and both text functions rest on this test; going
// through unsigned char keeps codes from 0xA0 up from comparing as negative, hence as control,
// where char is signed.
bool is_control_character(char c) {
  const unsigned char code = static_cast<unsigned char>(c);
  return code < 0x20 || (code >= 0x7F && code <= 0x9F);
}

std::string printable_text(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (is_control_character(c)) c = ' ';
  }
  return out;
}

std::string escaped_text(std::string_view text) {
  static const char HEX[] = "0123456789abcdef";
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    if (c == '\n' || !is_control_character(c)) {
      out += c;
      continue;
    }
    const unsigned char code = static_cast<unsigned char>(c);
    out += "\\x";
    // Code 0x1B gives HEX[1] and HEX[11], so \x1b.
    out += HEX[code >> 4];
    out += HEX[code & 0xF];
  }
  return out;
}
