// The option texts of a tolerance study: lists, globs, tolerances, limits, counts and seeds,
// read and refused.
#include "tool/studies/study_options.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Pins how option texts become study data and which texts are refused. The readers return an empty
// string on success and otherwise the message for the user, with the result going to the last
// argument; option_number returns an optional instead. A tolerance takes two steps:
// read_tolerances turns text into entries, and resolve_tolerances matches those against the
// circuit's elements to give the parts. Many messages are compared in full, so their wording is
// part of the contract.
TEST(StudyOptions, NumbersAsSpiceReadsThem) {
  // Suffixes ignore case, so M is milli and only meg is 1e6: a reader must look for meg before it
  // settles for m. Letters after the scale are skipped, as in 4.7nF, and letters that are no scale
  // leave the number alone, as in 10ohm.
  const struct {
    const char* text;
    double value;
  } cases[] = {{"1", 1.0},        {"10k", 10e3}, {"1M", 1e-3}, {"1meg", 1e6},      {"1MEG", 1e6},
               {"2.2u", 2.2e-6},  {"-6", -6.0},  {"1e3", 1e3}, {"1.5e-3", 1.5e-3}, {"10ohm", 10.0},
               {"4.7nF", 4.7e-9}, {" 3 ", 3.0},  {".5", 0.5}};
  for (const auto& c : cases) {
    const auto v = option_number(c.text);
    ASSERT_TRUE(v.has_value()) << c.text;
    EXPECT_DOUBLE_EQ(*v, c.value) << c.text;
  }
  // A digit after the suffix is refused (2k2), as is a percent sign, which only a tolerance
  // accepts.
  for (const char* text : {"", "k", "1.2.3", "2k2", "1;5", "1 2", "1%", "e3", "--1"}) {
    EXPECT_FALSE(option_number(text).has_value()) << text;
  }
}

TEST(StudyOptions, ListsSplitOutsideParentheses) {
  EXPECT_EQ(split_list("a=1, b=2 ,c"), (std::vector<std::string>{"a=1", "b=2", "c"}));
  EXPECT_EQ(split_list("f3db_high:v(a,b)=1..2,q=1.."),
            (std::vector<std::string>{"f3db_high:v(a,b)=1..2", "q=1.."}));
  // Empty text is one empty item, not an empty list. This is why the trailing comma in "R1=1%," is
  // refused further down with an empty quoted item.
  EXPECT_EQ(split_list(""), (std::vector<std::string>{""}));
}

TEST(StudyOptions, GlobsMatchNamesOfEitherCase) {
  // The pattern must cover the whole name: R1 does not match R10. A ? takes exactly one character,
  // while * may take none.
  const struct {
    const char* pattern;
    const char* name;
    bool match;
  } cases[] = {{"R*", "R1", true},       {"R*", "RLOAD", true}, {"R*", "C1", false},
               {"r*", "R12", true},      {"C1?", "C12", true},  {"C1?", "C1", false},
               {"C1?", "C123", false},   {"*", "X", true},      {"*1", "R21", true},
               {"*1", "R12", false},     {"R1", "R1", true},    {"R1", "R10", false},
               {"*A*B", "XAYAB", true},  {"?", "", false},      {"**", "", true},
               {"X1.*", "X1.GAIN", true}};
  for (const auto& c : cases)
    EXPECT_EQ(glob_match(c.pattern, c.name), c.match) << c.pattern << " " << c.name;
}

TEST(StudyOptions, TolerancesLaterEntriesOverride) {
  std::vector<ToleranceEntry> entries;
  ASSERT_EQ(read_tolerances("R*=1%, C*=5%, R3=10ohm, C1?=0.5%", entries), "");
  ASSERT_EQ(entries.size(), 4u);
  // A percentage is stored as a fraction, an absolute value in the element's own unit.
  EXPECT_TRUE(entries[0].relative);
  EXPECT_DOUBLE_EQ(entries[0].amount, 0.01);
  EXPECT_FALSE(entries[2].relative);
  EXPECT_DOUBLE_EQ(entries[2].amount, 10.0);
  // L1 and E1 match no pattern and so give no part.
  const std::vector<NamedValue> elements = {{"R1", 1000.0}, {"R3", 2200.0}, {"C1", 1e-6},
                                            {"C12", 47e-9}, {"L1", 1e-3},   {"E1", -10.0}};
  std::vector<StudyPart> parts;
  // R3 matches R*=1%, which would give 22, but the later R3=10ohm wins. C12 ends at 0.5% of 47e-9,
  // or 0.235e-9; C1 keeps 5%, as C1? needs a third character.
  ASSERT_EQ(resolve_tolerances(entries, elements, parts), "");
  ASSERT_EQ(parts.size(), 4u);
  const struct {
    const char* name;
    double nominal, tolerance;
  } want[] = {
      {"R1", 1000.0, 10.0}, {"R3", 2200.0, 10.0}, {"C1", 1e-6, 5e-8}, {"C12", 47e-9, 0.235e-9}};
  for (std::size_t k = 0; k < 4; ++k) {
    EXPECT_EQ(parts[k].name, want[k].name);
    EXPECT_EQ(parts[k].nominal, want[k].nominal);
    EXPECT_DOUBLE_EQ(parts[k].tolerance, want[k].tolerance) << want[k].name;
  }
  // A negative gain's share is of its magnitude; a zero tolerance leaves the part out.
  ASSERT_EQ(read_tolerances("E1=2%,R*=1%,R1=0", entries), "");
  // Both vectors still hold the first round's results. Only two parts come out if each call
  // replaces its output: a leftover C*=5% would bring back C1 and C12.
  ASSERT_EQ(resolve_tolerances(entries, elements, parts), "");
  ASSERT_EQ(parts.size(), 2u);
  // Parts follow the order of the elements, not of the entries, where E1 came first.
  EXPECT_EQ(parts[0].name, "R3");
  EXPECT_EQ(parts[1].name, "E1");
  EXPECT_DOUBLE_EQ(parts[1].tolerance, 0.2);
}

TEST(StudyOptions, TolerancesRefused) {
  std::vector<ToleranceEntry> entries;
  const struct {
    const char* text;
    const char* message;
  } cases[] = {
      {"R1", "--tolerance: \"R1\" is not PATTERN=TOL"},
      {"=1%", "--tolerance: \"=1%\" is not PATTERN=TOL"},
      {"R1=-1%", "--tolerance: \"R1=-1%\" needs a percentage or an absolute value not below 0"},
      {"R1=%", "--tolerance: \"R1=%\" needs a percentage or an absolute value not below 0"},
      {"R1=1%%", "--tolerance: \"R1=1%%\" needs a percentage or an absolute value not below 0"},
      {"R1=1%,", "--tolerance: \"\" is not PATTERN=TOL"}};
  for (const auto& c : cases) EXPECT_EQ(read_tolerances(c.text, entries), c.message) << c.text;
  // Reading knows no elements, so a pattern that matches nothing passes here and is refused only
  // on resolving.
  ASSERT_EQ(read_tolerances("R*=1%,Q9=2%", entries), "");
  std::vector<StudyPart> parts;
  EXPECT_EQ(resolve_tolerances(entries, {{"R1", 1.0}}, parts),
            "--tolerance: Q9 matches no element");
}

TEST(StudyOptions, LimitsWithEitherBoundLeftOut) {
  std::vector<StudyLimit> limits;
  // The comma inside v(a,b) must not end an item, and the two dots between bounds must be told
  // from the decimal points in 9.5k..10.5k.
  ASSERT_EQ(read_limits("f3db_high=9.5k..10.5k, q=2.., gm:v(a,b)=..-6, gain@1k=-1M..1M", limits),
            "");
  ASSERT_EQ(limits.size(), 4u);
  EXPECT_EQ(limits[0].measure, "f3db_high");
  EXPECT_EQ(limits[0].probe, "");
  EXPECT_EQ(limits[0].low, 9.5e3);
  EXPECT_EQ(limits[0].high, 10.5e3);
  EXPECT_EQ(limits[1].low, 2.0);
  EXPECT_EQ(limits[1].high, INFINITY);
  EXPECT_EQ(limits[2].measure, "gm");
  EXPECT_EQ(limits[2].probe, "v(a,b)");
  EXPECT_EQ(limits[2].low, -INFINITY);
  EXPECT_EQ(limits[2].high, -6.0);
  // The frequency stays in the measure's name as typed.
  EXPECT_EQ(limits[3].measure, "gain@1k");
  EXPECT_DOUBLE_EQ(limits[3].low, -1e-3);  // M is milli
  for (const char* text : {"f3db", "f3db=1", "f3db=a..b", "=1..2", "f3db=2..1", "f3db=1..2..3"}) {
    EXPECT_NE(read_limits(text, limits), "") << text;
  }
  EXPECT_EQ(read_limits("q=3..2", limits),
            "--limits: \"q=3..2\" has its low bound above its high one");
}

TEST(StudyOptions, CountsSeedsAndDistributions) {
  std::int64_t count = 0;
  // Counts accept the scale suffixes, and the given maximum is itself allowed.
  EXPECT_EQ(read_count("10k", 100000000, count), "");
  EXPECT_EQ(count, 10000);
  EXPECT_EQ(read_count("1", 8, count), "");
  EXPECT_EQ(count, 1);
  for (const char* text : {"0", "1.5", "-3", "9", "many", ""}) {
    EXPECT_EQ(read_count(text, 8, count),
              "\"" + std::string(text) + "\" is not a whole number from 1 to 8")
        << text;
  }
  // The largest 64-bit value is accepted and the next one refused, not wrapped to 0. Unlike a
  // count, a seed takes neither a suffix nor a trailing space.
  std::uint64_t seed = 0;
  EXPECT_EQ(read_seed("18446744073709551615", seed), "");
  EXPECT_EQ(seed, 18446744073709551615ULL);
  EXPECT_EQ(read_seed("0", seed), "");
  EXPECT_EQ(seed, 0u);
  for (const char* text : {"18446744073709551616", "-1", "1k", "", "1 "})
    EXPECT_NE(read_seed(text, seed), "") << text;
  // Starts at Uniform so that reading gauss must change it.
  Distribution d = Distribution::Uniform;
  EXPECT_EQ(read_distribution("gauss", d), "");
  EXPECT_EQ(d, Distribution::Gauss);
  EXPECT_EQ(read_distribution("uniform", d), "");
  EXPECT_EQ(d, Distribution::Uniform);
  EXPECT_EQ(read_distribution("normal", d),
            "--distribution: \"normal\" is neither uniform nor gauss");
  EXPECT_GE(usable_cpu_count(), 1);
}

}  // namespace
