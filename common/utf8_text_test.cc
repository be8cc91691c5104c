// UTF-8 text: characters, boundaries, widths and the replacement of what is not UTF-8.
#include "common/utf8_text.h"

#include <gtest/gtest.h>

#include "common/fixed_text.h"
#include "common/printable_text.h"

namespace {

TEST(Utf8Text, CharactersAndLoneBytes) {
  const struct {
    const char* text;
    char32_t code;
    std::size_t length;
    bool well_formed;
  } cases[] = {
      {"A", 'A', 1, true},
      {"\xC2\xB5", 0xB5, 2, true},             // micro sign
      {"\xE2\x82\xAC", 0x20AC, 3, true},       // euro sign: its bytes hold 130
      {"\xF0\x9F\x98\x80", 0x1F600, 4, true},  // beyond the first plane
      {"\xC2\x85", 0x85, 2, true},             // a C1 control character, well formed
      {"\xE9t\xE9", 0xE9, 1, false},           // Latin-1
      {"\x82", 0x82, 1, false},                // a continuation byte alone
      {"\xC3", 0xC3, 1, false},                // half of a character cut
      {"\xE2\x82", 0xE2, 1, false},            // two thirds of one
      {"\xC0\xAF", 0xC0, 1, false},            // overlong
      {"\xED\xA0\x80", 0xED, 1, false},        // a surrogate
      {"\xF4\x90\x80\x80", 0xF4, 1, false},    // beyond U+10FFFF
  };
  for (const auto& c : cases) {
    const Utf8Character got = character_at(c.text, 0);
    EXPECT_EQ(got.code, c.code) << c.text;
    EXPECT_EQ(got.length, c.length) << c.text;
    EXPECT_EQ(got.well_formed, c.well_formed) << c.text;
  }
}

TEST(Utf8Text, CountsCutsPadsAndReplaces) {
  const std::string lodz = "\xC5\x81\xC3\xB3" "d\xC5\xBA";  // Łódź: 4 characters in 7 bytes
  EXPECT_EQ(character_count(lodz), 4u);
  EXPECT_EQ(character_count("\xE9t\xE9"), 3u);
  EXPECT_EQ(character_boundary(lodz, 3), 2u);
  EXPECT_EQ(character_boundary(lodz, 4), 4u);
  EXPECT_EQ(character_boundary(lodz, 99), 7u);
  EXPECT_EQ(padded_to_width(lodz + " "), lodz + "    ");  // 8 bytes wide: 8 characters
  EXPECT_EQ(padded_to_width("R1      "), "R1      ");
  EXPECT_EQ(well_formed_utf8("ABCDEFG\xC3"), "ABCDEFG\xEF\xBF\xBD");
  EXPECT_EQ(well_formed_utf8("\xE9t\xE9 " + lodz), "\xEF\xBF\xBDt\xEF\xBF\xBD " + lodz);
  EXPECT_EQ(well_formed_utf8("\xE2\x82"), "\xEF\xBF\xBD\xEF\xBF\xBD");
  // Whether a text is well formed, before, inside and after runs of eight ASCII bytes.
  const std::string texts[] = {"",
                               "0123456789abcdef",
                               "ABCDEFG\xC3",
                               "ABCDEFGH\xC3\xA9",
                               "\xE9t\xE9 " + lodz,
                               "0123456789" + lodz + "0123456789",
                               "01234567\xE2\x82",
                               std::string("\xC2\xB5") + "0123456789abcdef\xC0\xAF",
                               "0123456789abcde\xF0\x9F\x98\x80"};
  for (const std::string& t : texts) {
    EXPECT_EQ(is_well_formed_utf8(t), well_formed_utf8(t) == t) << t;
  }

  // A fixed-width field keeps no half of a character: ABCDEFGé in 8 bytes is ABCDEFG and a blank.
  EXPECT_EQ(FixedText<8>("ABCDEFG\xC3\xA9").view(), "ABCDEFG ");
  EXPECT_EQ(FixedText<8>("ABCDEF\xC3\xA9").view(), "ABCDEF\xC3\xA9");
  EXPECT_EQ(FixedText<3>("\xE2\x82\xAC\xE2\x82\xAC").view(), "\xE2\x82\xAC");
}

TEST(PrintableText, JudgedOnCharacters) {
  const struct {
    std::string text;
    std::string printable;
    std::string escaped;
  } cases[] = {
      {"5\xE2\x82\xAC", "5\xE2\x82\xAC", "5\xE2\x82\xAC"},  // the euro sign is text
      {"a\xC2\x85z", "a  z", "a\\xc2\\x85z"},              // U+0085 is a control character
      {"a\x82z", "a z", "a\\x82z"},                        // a lone byte stays as it was
      {"\xE9t\xE9", "\xE9t\xE9", "\xE9t\xE9"},
      {"\x1b[2J\n", " [2J ", "\\x1b[2J\n"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(printable_text(c.text), c.printable) << c.escaped;
    EXPECT_EQ(escaped_text(c.text), c.escaped) << c.escaped;
  }
}

}  // namespace
