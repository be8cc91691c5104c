// Number entry: the scan's quirks, fields, three numbers, integers.
#include "common/number_entry.h"

#include <gtest/gtest.h>

#include <cfloat>

#include "tests/session_fixture.h"

namespace {

const SuffixTable& si() { return shipped_config().suffixes; }

TEST(ParseNumber, ScanQuirks) {
  const struct {
    const char* typed;
    float value;
  } cases[] = {
      {"4.7k", 4700.0f}, {"k", 1000.0f}, {"0k", 1000.0f}, {"e3", 1000.0f}, {"12345678", 1234567.0f},
      {"1e300", 1e30f}, {"0.0000000001", 1e-9f}, {"-5", -5.0f}, {"5-", -5.0f}, {"- 5", -5.0f},
      {"1.5.3", 1.53f}, {"", 0.0f}, {"2.2u", 2.2e-6f}, {"10M", 1e7f}, {"10m", 0.01f},
      {"1.5E+03", 1500.0f}, {"1.5e-3", 0.0015f}, {"-2E-2", -0.02f}, {"100 pF", 1e-10f},
      {"33n", 33e-9f}, {"1T", 1e12f}, {"1f", 1e-15f}, {"abc", 0.0f}, {"1,000", 1000.0f},
      {"4k7", 4000.0f},  // the letter ends the scan
      {"3.3kk", 3300.0f}, {"1e39", FLT_MAX}, {"-1e99", -FLT_MAX}, {"99e38", FLT_MAX}, {"9999999e29", 999999e29f},
      {"1e-50", 0.0f},
  };
  for (const auto& c : cases) {
    EXPECT_FLOAT_EQ(parse_number(FixedText<48>(c.typed), si()), c.value) << '"' << c.typed << '"';
  }
}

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
    for (int k = 1; k <= 5; ++k) EXPECT_EQ(f[k].trimmed(), c.fields[k - 1]) << c.line << " field " << k;
  }
  // Anything typed in columns 61 to 64 is lost.
  const Fields f = split_fields(FixedText<64>(std::string(58, 'x') + ",1234"));
  EXPECT_EQ(f[2].trimmed(), "1");
}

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
