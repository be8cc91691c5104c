// UTF-8 decoding, one character at a time.
#include "common/utf8_text.h"

namespace {

// Decodes UTF-8 one character at a time and builds counting, cutting, padding and repair on that.
// The other functions step through a text by the length character_at returns, which is at least 1,
// so their loops end even on malformed bytes.
bool continuation(unsigned char b) { return (b & 0xC0) == 0x80; }

}  // namespace

Utf8Character character_at(std::string_view text, std::size_t at) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[at + k]); };
  const unsigned char lead = byte(0);
  // The answer for every malformed case: one byte is consumed, and decoding resumes at the next.
  const Utf8Character alone{lead, 1, lead < 0x80};
  if (lead < 0x80) return alone;
  std::size_t length = 0;
  char32_t code = 0;
  char32_t least = 0;  // the smallest code of that length: anything below is an overlong form
  // C0 and C1 could begin only overlong forms, and F5 upwards only codes beyond U+10FFFF.
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2, code = lead & 0x1F, least = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3, code = lead & 0x0F, least = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4, code = lead & 0x07, least = 0x10000;
  } else {
    return alone;
  }
  // Must come before the loop, which would otherwise read past the end of a cut character.
  if (at + length > text.size()) return alone;
  for (std::size_t k = 1; k < length; ++k) {
    if (!continuation(byte(k))) return alone;
    // Each continuation byte adds six bits: E2 82 AC goes from 2 to 0x82 to 0x20AC.
    code = (code << 6) | (byte(k) & 0x3F);
  }
  if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return alone;
  return {code, length, true};
}

std::size_t character_count(std::string_view text) {
  std::size_t count = 0;
  for (std::size_t at = 0; at < text.size(); at += character_at(text, at).length) ++count;
  return count;
}

std::size_t character_boundary(std::string_view text, std::size_t bytes) {
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t next = at + character_at(text, at).length;
    if (next > bytes) break;
    at = next;
  }
  return at;
}

std::string padded_to_width(std::string_view field) {
  std::string_view text = field;
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  const std::size_t characters = character_count(text);
  std::string out(text);
  // Characters never outnumber bytes, so the subtraction cannot wrap once this test holds.
  if (characters < field.size()) out.append(field.size() - characters, ' ');
  return out;
}

std::string well_formed_utf8(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t at = 0; at < text.size();) {
    // A run of ASCII goes over whole: a sweep's CSV or JSON of numbers is nothing else.
    std::size_t end = at;
    while (end < text.size() && static_cast<unsigned char>(text[end]) < 0x80) ++end;
    if (end > at) {
      out.append(text.substr(at, end - at));
      at = end;
      continue;
    }
    const Utf8Character c = character_at(text, at);
    if (c.well_formed) {
      out.append(text.substr(at, c.length));
    } else {
      // One bad byte becomes three, so out may outgrow the space reserved.
      out += "\xEF\xBF\xBD";
    }
    at += c.length;
  }
  return out;
}
