// Number entry: the scan's quirks, fields, three numbers, integers.
#include "common/number_entry.h"

#include <gtest/gtest.h>

#include <cfloat>

#include "tests/session_fixture.h"

namespace {

// Tables of typed text and expected results drive the number scan from raw characters to values,
// letter verdicts, fields and 16-bit integers. Tests that read numbers share the suffix table of
// the shipped configuration, so their expected powers depend on its letters. Expectations in the
// loops do not stop at a failure, and each message carries the typed text to identify its row.
// Reals are compared with a tolerance of a few units in the last place, as the reader scales by a
// power of ten.
const SuffixTable& si() { return shipped_config().suffixes; }

TEST(ParseNumber, ScanQuirks) {
  const struct {
    const char* typed;
    float value;
  } cases[] = {
      {"4.7k", 4700.0f}, {"k", 1000.0f}, {"e3", 1000.0f},
      {"1e300", 1e30f}, {"-5", -5.0f}, {"5-", -5.0f}, {"- 5", -5.0f},
      {"1.5.3", 1.53f}, {"", 0.0f}, {"2.2u", 2.2e-6f}, {"10M", 1e7f}, {"10m", 0.01f},
      {"1.5E+03", 1500.0f}, {"1.5e-3", 0.0015f}, {"-2E-2", -0.02f}, {"100 pF", 1e-10f},
      {"33n", 33e-9f}, {"1T", 1e12f}, {"1f", 1e-15f}, {"abc", 0.0f}, {"1,000", 1000.0f},
      {"4.7k7", 4700.0f},  // after a point the letter ends the scan
      {"3.3kk", 3300.0f}, {"1e39", FLT_MAX}, {"-1e99", -FLT_MAX}, {"99e38", FLT_MAX}, {"9999999e29", 999999e30f},
      {"1e-50", 0.0f},
  };
  for (const auto& c : cases) {
    EXPECT_FLOAT_EQ(parse_number(FixedText<48>(c.typed), si()), c.value) << '"' << c.typed << '"';
  }
}

// For 12345678 the mantissa stops at 1234567 and the 8 adds one to the scale. Dropped digits after
// the point add nothing, while leading zeros there still lower the scale: 0.000000000047 is 47
// with a scale of -12.
TEST(ParseNumber, LongNumbersKeepTheirSize) {
  // Digits beyond the kept precision still count toward the power of ten.
  const struct {
    const char* typed;
    float value;
  } cases[] = {{"12345678", 12345670.0f}, {"10000000", 1e7f},      {"100000000000", 1e11f},
               {"0.0000000001", 1e-10f},  {"0.000000000047", 4.7e-11f}, {"1234567.89", 1234567.0f},
               {"0.123456789", 0.1234567f}};
  for (const auto& c : cases) {
    EXPECT_FLOAT_EQ(parse_number(FixedText<48>(c.typed), si()), c.value) << '"' << c.typed << '"';
  }
}

TEST(ParseNumber, ATypedZeroStaysZero) {
  // A mantissa of 1 stands in only when no mantissa digit was typed.
  const struct {
    const char* typed;
    float value;
  } cases[] = {{"0.0E+00", 0.0f}, {"0e0", 0.0f}, {"0k", 0.0f},   {"0.0k", 0.0f},
               {"k", 1000.0f},    {"e3", 1000.0f}, {"-e3", -1000.0f}, {"E-3", 1e-3f}};
  for (const auto& c : cases) {
    EXPECT_FLOAT_EQ(parse_number(FixedText<48>(c.typed), si()), c.value) << '"' << c.typed << '"';
  }
}

// Refused rows have values too, because the scan goes on after a refusal: in 1meg the m still ends
// it as milli, giving 1e-3, and in R2 the R is skipped and the 2 read.
TEST(ReadNumber, LettersAfterTheNumber) {
  using L = NumberLetters;
  const struct {
    const char* typed;
    float value;
    L letters;
    const char* note;
  } cases[] = {
      {"4.7K", 4700.0f, L::Fine, ""},  // K has no other meaning than kilo
      {"100Ohm", 100.0f, L::Fine, ""},  // not 0.1: the m of Ohm is no milli
      {"100 ohm", 100.0f, L::Fine, ""},
      {"100nF", 1e-7f, L::Fine, ""},
      {"47F", 47.0f, L::Fine, ""},
      {"47f", 47e-15f, L::Fine, ""},  // a multiplier letter before a unit letter
      {"1MHz", 1e6f, L::Fine, ""},
      {"10mH", 0.01f, L::Fine, ""},
      {"45deg", 45.0f, L::Fine, ""},
      {"5v", 5.0f, L::Fine, ""},
      {"2.2uS", 2.2e-6f, L::Fine, ""},
      {"1kHZ", 1000.0f, L::Fine, ""},
      // Units the program's own prompts name: the op-amp's gain and a level in dB, hoe in mho.
      {"100dB", 100.0f, L::Fine, ""},
      {"-40db", -40.0f, L::Fine, ""},
      {"20umho", 20e-6f, L::Fine, ""},
      {"10MH", 1e7f, L::MegaForMilli, "10MH read as 10 MH: m is milli"},
      {"1MF", 1e6f, L::MegaForMilli, "1MF read as 1 MF: m is milli"},
      {"100NF", 100.0f, L::Refused, "100NF: n is nano, as in 100n"},
      {"  100NF ", 100.0f, L::Refused, "100NF: n is nano, as in 100n"},  // blanks around it
      {"1meg", 1e-3f, L::Refused, "1meg: M is mega, as in 1M"},
      {"2t", 2.0f, L::Refused, "2t: T is tera, as in 2T"},
      {"3.3kk", 3300.0f, L::Refused, "3.3kk: type an SI letter and a unit, as in 3.3k or 3.3nF"},
      {"1Ohms", 1e-3f, L::Refused, "1Ohms: type an SI letter and a unit, as in 1k or 1nF"},
      {"R2", 2.0f, L::Refused, "R2: letters go after the number, as in 1k"},
  };
  for (const auto& c : cases) {
    const NumberReading r = read_number(FixedText<48>(c.typed), si());
    EXPECT_FLOAT_EQ(r.value, c.value) << '"' << c.typed << '"';
    EXPECT_EQ(r.letters, c.letters) << '"' << c.typed << '"';
    EXPECT_EQ(r.note, c.note) << '"' << c.typed << '"';
  }
}

TEST(ReadNumber, LetterBetweenDigitsIsThePoint) {
  using L = NumberLetters;
  const struct {
    const char* typed;
    float value;
    L letters;
  } cases[] = {
      {"4k7", 4.7e3f, L::Fine},    {"4K7", 4.7e3f, L::Fine},     {"2u2", 2.2e-6f, L::Fine},
      {"1n5", 1.5e-9f, L::Fine},   {"4R7", 4.7f, L::Fine},       {"0R1", 0.1f, L::Fine},
      {"1M5", 1.5e6f, L::Fine},    {"3m3", 3.3e-3f, L::Fine},    {"2G2", 2.2e9f, L::Fine},
      {"1T2", 1.2e12f, L::Fine},   {"6p8", 6.8e-12f, L::Fine},   {"4f7", 4.7e-15f, L::Fine},
      {"47k5", 47.5e3f, L::Fine},  {"1k05", 1.05e3f, L::Fine},   {"-4k7", -4.7e3f, L::Fine},
      {"2u2F", 2.2e-6f, L::Fine},  {"4k7 Ohm", 4.7e3f, L::Fine}, {"1e3", 1e3f, L::Fine},
      {"1E3", 1e3f, L::Fine},      {"4k7k", 4.7e3f, L::Refused}, {"4k7e3", 4.7e3f, L::Refused},
      {"4R7R", 4.7f, L::Refused},
  };
  for (const auto& c : cases) {
    const NumberReading r = read_number(FixedText<48>(c.typed), si());
    EXPECT_FLOAT_EQ(r.value, c.value) << '"' << c.typed << '"';
    EXPECT_EQ(r.letters, c.letters) << '"' << c.typed << '"';
  }
}

TEST(ReadNumber, MicroSignsAreMicro) {
  // U+00B5 (micro sign) and U+03BC (Greek small mu), as UTF-8 brings them.
  const struct {
    const char* typed;
    float value;
  } cases[] = {{"1\xc2\xb5", 1e-6f},  {"1\xc2\xb5" "F", 1e-6f}, {"2\xce\xbc" "V", 2e-6f},
               {"2\xce\xbc" "2", 2.2e-6f}, {"4.7 \xc2\xb5" "F", 4.7e-6f}, {"\xc2\xb5", 1e-6f}};
  for (const auto& c : cases) {
    const NumberReading r = read_number(FixedText<48>(c.typed), si());
    EXPECT_FLOAT_EQ(r.value, c.value) << '"' << c.typed << '"';
    EXPECT_EQ(r.letters, NumberLetters::Fine) << '"' << c.typed << '"';
  }
}

// The first character is tested before any parsing, so a leading blank or minus sign gives -1
// whatever follows.
TEST(TextToInteger, FirstCharacterMustBeADigit) {
  const struct {
    const char* typed;
    int value;
  } cases[] = {{"3", 3},   {" 3", -1}, {"3.6", 4}, {"2.5", 3},  {"-3", -1}, {"G", -1},
               {"1.6", 2}, {"", -1},   {"0", 0},   {"99999", 32767}, {"1e9", 32767}, {"12k", 12000}};
  for (const auto& c : cases) {
    EXPECT_EQ(text_to_integer(FixedText<48>(c.typed), si()), c.value) << '"' << c.typed << '"';
  }
}

TEST(RoundToInt16, HalvesAwayFromZeroAndSaturates) {
  EXPECT_EQ(round_to_int16(2.5), 3);
  EXPECT_EQ(round_to_int16(-2.5), -3);
  EXPECT_EQ(round_to_int16(1e9), 32767);
  EXPECT_EQ(round_to_int16(-1e9), -32768);
}

// Columns 61 to 64 become separators, so a short line's last typed field runs to column 60.
TEST(SplitFields, SeparatorsAndLostColumns) {
  const struct {
    const char* line;
    std::array<const char*, 5> fields;
  } cases[] = {
      {"R1,1,2,4.7k", {"R1", "1", "2", "4.7k", ""}},
      {"a;b/c,d,e,f", {"a", "b", "c", "d", "e"}},  // only five fields
      {"abc", {"abc", "", "", "", ""}},
      {",,x", {"", "", "x", "", ""}},
      {"1 2 3", {"1 2 3", "", "", "", ""}},  // blanks are no separators
  };
  for (const auto& c : cases) {
    const Fields f = split_fields(FixedText<64>(c.line));
    // Trimming removes the blanks that pad a field; slot 0 is unused, hence the shifted index.
    for (int k = 1; k <= 5; ++k) EXPECT_EQ(f[k].trimmed(), c.fields[k - 1]) << c.line << " field " << k;
  }
  // Anything typed in columns 61 to 64 is lost.
  const Fields f = split_fields(FixedText<64>(std::string(58, 'x') + ",1234"));
  // The comma falls in column 59 and the 1 in column 60, the last one kept.
  EXPECT_EQ(f[2].trimmed(), "1");
}

// Blanks inside a field are skipped, so 1 2 3 is the single number 123.
TEST(ReadThreeNumbers, MissingValuesAreZero) {
  const struct {
    const char* text;
    float a, b, c;
  } cases[] = {{"1,2,3", 1, 2, 3}, {"1,2", 1, 2, 0}, {"1 2 3", 123, 0, 0}, {"", 0, 0, 0},
               {"10, 100k, -20", 10, 1e5f, -20}, {"1,2,3,4", 1, 2, 3}};
  for (const auto& c : cases) {
    const ThreeNumbers n = read_three_numbers(FixedText<48>(c.text), si());
    EXPECT_FLOAT_EQ(n.first, c.a) << c.text;
    EXPECT_FLOAT_EQ(n.second, c.b) << c.text;
    EXPECT_FLOAT_EQ(n.third, c.c) << c.text;
  }
}

}  // namespace
