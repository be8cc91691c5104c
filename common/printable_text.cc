// Control characters kept from the screen.
#include "common/printable_text.h"

#include "common/utf8_text.h"

bool is_control_code(char32_t code) { return code < 0x20 || (code >= 0x7F && code <= 0x9F); }

bool is_control_character(char c) { return is_control_code(static_cast<unsigned char>(c)); }

std::string printable_text(std::string_view text) {
  std::string out(text);
  for (std::size_t at = 0; at < text.size();) {
    const Utf8Character c = character_at(text, at);
    if (is_control_code(c.code)) out.replace(at, c.length, c.length, ' ');
    at += c.length;
  }
  return out;
}

std::string escaped_text(std::string_view text) {
  static const char HEX[] = "0123456789abcdef";
  std::string out;
  out.reserve(text.size());
  for (std::size_t at = 0; at < text.size();) {
    const Utf8Character c = character_at(text, at);
    const std::string_view bytes = text.substr(at, c.length);
    at += c.length;
    if (bytes == "\n" || !is_control_code(c.code)) {
      out += bytes;
      continue;
    }
    for (const char b : bytes) {
      const unsigned char code = static_cast<unsigned char>(b);
      out += "\\x";
      out += HEX[code >> 4];
      out += HEX[code & 0xF];
    }
  }
  return out;
}
