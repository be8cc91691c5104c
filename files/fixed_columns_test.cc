// Fixed-column fields: what is written, and what is refused when read back.
#include "files/fixed_columns.h"

#include <gtest/gtest.h>

namespace {

// Pins the fixed-column text from both sides: literal strings for what the writers give, tables of
// good and bad fields for what the parsers give back. A parser answers a refused field with an
// empty optional, while FieldReader moves along one line, a field per call, and keeps its first
// failure for ok() and error(). The last test runs the same bytes through is_control_character,
// FieldReader::text and printable_text, which must agree on what a control character is.
TEST(FixedColumns, FieldsAreRightAlignedInScientificForm) {
  EXPECT_EQ(real_field(1000.0, 15, 7), "  1.0000000E+03");
  EXPECT_EQ(real_field(-4.7e-9, 15, 7), " -4.7000000E-09");
  EXPECT_EQ(real_field(0.0, 15, 7), "  0.0000000E+00");
  EXPECT_EQ(real_field(1000.0, 17, 9), "  1.000000000E+03");
  EXPECT_EQ(integer_field(-99, 4), " -99");
  EXPECT_EQ(integer_field(12345, 4), "****");
}

TEST(FixedColumns, IntegerFieldsParseWholeOrNotAtAll) {
  const struct {
    const char* field;
    std::optional<long> value;
  } cases[] = {
      {"   204", 204}, {"   -99", -99}, {"    +7", 7}, {"0", 0}, {"  12  ", 12},
      {"      ", std::nullopt}, {"   1x ", std::nullopt}, {"  1 2 ", std::nullopt},
      {"  1.0 ", std::nullopt}, {"  ****", std::nullopt}, {"   +-5", std::nullopt},
      {"   --5", std::nullopt}, {"   0x1", std::nullopt}, {"     -", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(parse_integer_field(c.field), c.value) << '"' << c.field << '"';
}

TEST(FixedColumns, RealFieldsRefuseWhatIsNotAFiniteNumber) {
  const struct {
    const char* field;
    std::optional<double> value;
  } cases[] = {
      {"  1.0000000E+03", 1000.0}, {" -4.7000000E-09", -4.7e-9}, {"            2.5", 2.5},
      {"          1e-3 ", 1e-3}, {"            +.5", 0.5}, {"             5.", 5.0},
      {"            inf", std::nullopt}, {"            nan", std::nullopt},
      {"      -INFINITY", std::nullopt}, {"***************", std::nullopt},
      {"               ", std::nullopt}, {"  1.0 00000E+03", std::nullopt},
      {"  1.0000000E+0x", std::nullopt}, {"     1.0000000E", std::nullopt},
      {"          1.5.3", std::nullopt}, {"              .", std::nullopt},
      {"         0x1p+3", std::nullopt}, {"        1E+9999", std::nullopt},
      {"          4.7k ", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(parse_real_field(c.field), c.value) << '"' << c.field << '"';
}

TEST(FixedColumns, LinesEndInCrLfOrLf) {
  const std::vector<std::string_view> expected = {"one", "two", "", "three"};
  EXPECT_EQ(split_lines("one\r\ntwo\r\n\r\nthree\r\n"), expected);
  EXPECT_EQ(split_lines("one\ntwo\n\nthree"), expected);
  // No content gives no lines rather than one empty line; parse_solution_file relies on this to
  // report an empty file.
  EXPECT_TRUE(split_lines("").empty());
  // A carriage return inside a line stays part of it, so the line's length gives it away.
  EXPECT_EQ(split_lines("a\rb\r\n"), (std::vector<std::string_view>{"a\rb"}));
}

TEST(FixedColumns, ReaderKeepsTheFirstFailureWithItsLine) {
  FieldReader ok("  12 3.5", 4, 8);
  EXPECT_EQ(ok.integer(4, "count", 0, 20), 12);
  EXPECT_FLOAT_EQ(ok.real32(4, "value"), 3.5f);
  EXPECT_TRUE(ok.ok());

  FieldReader range("  57", 7, 4);
  range.integer(4, "the plus node", 0, 56);
  ASSERT_FALSE(range.ok());
  EXPECT_EQ(range.error()->line, 7);
  EXPECT_EQ(range.error()->reason, "the plus node 57 lies outside 0 to 56");

  FieldReader shortline("  12", 2, 6);
  // The length of the line is the reason kept, although "  12" would parse as a count within 0 to
  // 20.
  shortline.integer(6, "count", 0, 20);
  ASSERT_FALSE(shortline.ok());
  EXPECT_EQ(shortline.error()->reason, "it has 4 characters where 6 belong");

  // The largest float survives its 8-digit rounding; anything that would round to infinity
  // does not.
  FieldReader largest("  3.4028235E+38  3.4028236E+38", 1, 30);
  EXPECT_FLOAT_EQ(largest.real32(15, "a"), 3.4028235e38f);
  EXPECT_TRUE(largest.ok());
  // The largest float is about 3.40282347E+38, and the midpoint between it and 2^128 about
  // 3.40282357E+38. The first field lies below that midpoint and rounds to the largest float;
  // 3.4028236E+38 lies above it.
  largest.real32(15, "the second value");
  EXPECT_FALSE(largest.ok());
}

TEST(FixedColumns, TextFieldsHoldNoControlCharacters) {
  for (int code = 0; code < 256; ++code) {
    const bool control = code < 0x20 || (code >= 0x7F && code <= 0x9F);
    const std::string field = "A" + std::string(1, static_cast<char>(code)) + "Z";
    EXPECT_EQ(is_control_character(static_cast<char>(code)), control) << code;
    FieldReader r(field, 3, 3);
    // The field comes back as it stands even when it is refused, so a caller has to ask ok() and
    // cannot tell from the text.
    EXPECT_EQ(r.text(3, "the name"), field) << code;
    EXPECT_EQ(r.ok(), !control) << code;
    if (control) {
      EXPECT_EQ(r.error()->reason, "the name holds the control character of code " + std::to_string(code));
    }
    // One blank replaces one control character, so the text keeps its width and the columns after
    // it their places.
    EXPECT_EQ(printable_text(field), control ? "A Z" : field) << code;
  }
  // Characters of UTF-8 are judged by their code: the euro sign is text, U+0085 is not.
  FieldReader euro("5\xE2\x82\xAC", 1, 4);
  // The bytes E2 82 AC hold 82, which the loop above sees refused on its own; here it is only a
  // part of one character.
  EXPECT_EQ(euro.text(4, "the remark line"), "5\xE2\x82\xAC");
  EXPECT_TRUE(euro.ok());
  FieldReader next_line("a\xC2\x85", 1, 3);
  next_line.text(3, "the remark line");
  ASSERT_FALSE(next_line.ok());
  EXPECT_EQ(next_line.error()->reason, "the remark line holds the control character of code 133");
}

}  // namespace
