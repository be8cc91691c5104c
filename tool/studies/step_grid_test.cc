// --step: the list and spaced forms against their closed forms, refusals, and the grid of two.
#include "tool/studies/step_grid.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(StepGrid, ListsOfValues) {
  StepSpec step;
  // Covers the scale suffixes, a blank after a comma and the upper-casing of the name. As in
  // SPICE, M is milli and meg is 1e6, so 10M is 10e-3.
  ASSERT_EQ(read_step("r1=1k,2.2k, 4.7meg,10M", step), "");
  EXPECT_EQ(step.name, "R1");
  EXPECT_EQ(step.values, (std::vector<double>{1e3, 2.2e3, 4.7e6, 10e-3}));
  // The same step is read into again: the single value expected below also shows that the four
  // earlier ones were cleared.
  ASSERT_EQ(read_step("X1.gain=-10", step), "");
  EXPECT_EQ(step.name, "X1.GAIN");
  EXPECT_EQ(step.values, (std::vector<double>{-10.0}));
}

TEST(StepGrid, SpacedValuesAsSpiceSpacesThem) {
  // dec N: N values a decade, 10^(k/N) times V1, up to the last not beyond V2; oct the same in
  // octaves; lin N: N values from V1 to V2 with both ends.
  const struct {
    const char* text;
    double base;  // 0 for lin
    double n, v1;
    // For dec and oct, N times the decades or octaves that fit, plus one for V1: 1n to 1u is 3
    // decades, so 10 * 3 + 1 = 31.
    int count;
    // Equals V2 only where the steps land on it; 1 to 500 at 3 a decade stops short, and lin 1
    // stays at V1.
    double last;
  } cases[] = {{"C1 dec 10 1n 1u", 10.0, 10.0, 1e-9, 31, 1e-6},
               {"C1 DEC 3 1 500", 10.0, 3.0, 1.0, 9, 464.15888336127773},
               {"R2 oct 2 1k 8k", 2.0, 2.0, 1e3, 7, 8e3},
               {"R2 lin 5 1k 2k", 0.0, 5.0, 1e3, 5, 2e3},
               {"R2 lin 1 3 7", 0.0, 1.0, 3.0, 1, 3.0},
               {"E1 lin 3 -1 1", 0.0, 3.0, -1.0, 3, 1.0}};
  for (const auto& c : cases) {
    StepSpec step;
    ASSERT_EQ(read_step(c.text, step), "") << c.text;
    // An assertion that ends the test, since front, back and the indexing below rely on this many
    // values.
    ASSERT_EQ(static_cast<int>(step.values.size()), c.count) << c.text;
    // Compared exactly, as V1 is stored untouched; later values pass through pow or a division and
    // get a relative tolerance.
    EXPECT_EQ(step.values.front(), c.v1) << c.text;
    EXPECT_NEAR(step.values.back(), c.last, 1e-12 * std::fabs(c.last)) << c.text;
    for (int k = 0; k < c.count; ++k) {
      // The divisor is held at 1 or more for lin 1, where n - 1 is 0 and the closed form would
      // become 0 / 0.
      const double want = c.base > 0.0 ? c.v1 * std::pow(c.base, k / c.n)
                                       : c.v1 + (c.last - c.v1) * k / std::max(1.0, c.n - 1.0);
      // The tiny absolute term keeps the tolerance above zero where the wanted value is 0, as in
      // the middle of lin 3 -1 1.
      EXPECT_NEAR(step.values[static_cast<std::size_t>(k)], want, 1e-12 * std::fabs(want) + 1e-300)
          << c.text << " " << k;
    }
  }
}

// Texts of neither form come first, then spaced forms with a bad count, range or word, then lists.
// In dec 100000 1 1e10 the count is just allowed, but ten decades of it make a million steps.
TEST(StepGrid, Refused) {
  StepSpec step;
  const struct {
    const char* text;
    const char* message;
  } cases[] = {
      {"R1", "--step: \"R1\" is neither NAME=V1,V2,... nor NAME dec|oct|lin N V1 V2"},
      {"R1 dec 10 1k",
       "--step: \"R1 dec 10 1k\" is neither NAME=V1,V2,... nor NAME dec|oct|lin N V1 V2"},
      {"R1 log 10 1 2",
       "--step: \"R1 log 10 1 2\" is neither NAME=V1,V2,... nor NAME dec|oct|lin N V1 V2"},
      {"R1 dec 10 1 2 3",
       "--step: \"R1 dec 10 1 2 3\" is neither NAME=V1,V2,... nor NAME dec|oct|lin N V1 V2"},
      {"R1 dec 0 1 2",
       "--step: \"R1 dec 0 1 2\": the count must be a whole number from 1 to 100000"},
      {"R1 lin 2.5 1 2",
       "--step: \"R1 lin 2.5 1 2\": the count must be a whole number from 1 to 100000"},
      {"R1 dec 10 0 2", "--step: \"R1 dec 10 0 2\": dec needs 0 < V1 <= V2"},
      {"R1 oct 10 2 1", "--step: \"R1 oct 10 2 1\": oct needs 0 < V1 <= V2"},
      {"R1 dec 100000 1 1e10", "--step: \"R1 dec 100000 1 1e10\": more than 100000 values"},
      {"R1 dec x 1 2", "--step: \"R1 dec x 1 2\" holds a word that is not a number"},
      {"R1=1k,two", "--step: \"R1=1k,two\": \"two\" is not a number"},
      {"R1=", "--step: \"R1=\": \"\" is not a number"},
      {"=1,2", "--step: \"=1,2\" names nothing"}};
  // The whole message is compared, so a change of wording in read_step or spaced_values must be
  // made here too.
  for (const auto& c : cases) EXPECT_EQ(read_step(c.text, step), c.message) << c.text;
}

TEST(StepGrid, TwoStepsMakeAGridFirstSlowest) {
  StepSpec a, b;
  ASSERT_EQ(read_step("R1=1,2", a), "");
  ASSERT_EQ(read_step("C1=10,20,30", b), "");
  const StepGrid grid({a, b});
  ASSERT_EQ(grid.run_count(), 6);
  // The second step runs through its three values before the first moves on, so run 4 is the first
  // with R1 = 2.
  const std::vector<std::vector<double>> want = {{1, 10}, {1, 20}, {1, 30},
                                                 {2, 10}, {2, 20}, {2, 30}};
  for (std::int64_t run = 1; run <= 6; ++run)
    EXPECT_EQ(grid.values(run), want[static_cast<std::size_t>(run - 1)]) << run;
  EXPECT_EQ(grid.label(6), "R1=2, C1=30");
  // With one step the run number is simply the position in its list, counted from 1.
  const StepGrid single({b});
  EXPECT_EQ(single.run_count(), 3);
  EXPECT_EQ(single.values(2), (std::vector<double>{20}));
  EXPECT_EQ(single.label(2), "C1=20");
}

}  // namespace
