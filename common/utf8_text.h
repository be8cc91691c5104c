// Text as UTF-8: its characters, where it may be cut, how wide it is, and the replacement of
// bytes that are not UTF-8.
#ifndef CIRQ_COMMON_UTF8_TEXT_H
#define CIRQ_COMMON_UTF8_TEXT_H

#include <cstddef>
#include <string>
#include <string_view>

// One character of a text: a well-formed UTF-8 sequence (shortest form, no surrogate, at most
// U+10FFFF) with its code point, or a byte that begins none, standing alone with its own value
// as its code (a Latin-1 letter, half of a character that was cut).
struct Utf8Character {
  char32_t code = 0;
  std::size_t length = 1;  // bytes, 1 to 4
  bool well_formed = true;
};

// The character that begins at byte at (< text.size()).
Utf8Character character_at(std::string_view text, std::size_t at);

// The number of characters of the text.
std::size_t character_count(std::string_view text);

// The longest start of the text of at most bytes bytes that ends between two characters.
std::size_t character_boundary(std::string_view text, std::size_t bytes);

// The text without its trailing blanks, followed by as many blanks as make it as many
// characters wide as the text has bytes: a fixed-width field shown in a column.
std::string padded_to_width(std::string_view field);

// The text with each byte that begins no well-formed sequence written as U+FFFD.
std::string well_formed_utf8(std::string_view text);

// Whether the text is well-formed UTF-8 throughout (well_formed_utf8 would leave it as it is);
// a run of ASCII is judged eight bytes at a time.
bool is_well_formed_utf8(std::string_view text);

#endif  // CIRQ_COMMON_UTF8_TEXT_H
