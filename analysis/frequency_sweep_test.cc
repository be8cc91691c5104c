// The frequency sweep: generation, the refusals in their order, the sweep lines of set.
#include "analysis/frequency_sweep.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "tests/session_fixture.h"

namespace {

const std::string PROMPT = "  Frequency Limits [Hz] (min,max,delta): ";
// In a raw string \e stays a backslash followed by an e, so lit is handed those two characters and
// not an escape character.
const std::string LIMITS = lit(R"( \e[31m Error on Limits entry...check and retry)");
const std::string DC_START = lit(R"( \e[31m Cannot have DC start frequency and Log increment...check and retry)");
const std::string LOG_RANGE = lit(R"( \e[31m Log sweep must be within 3 to 200 frequencies...check and retry)");
const std::string TOO_MANY = lit(R"( \e[31m Too many frequencies (maximum = 200)...check and retry)");

// The list counts from 1, so entry 0 is skipped; a sweepCount of 0 gives an empty vector.
std::vector<float> list_of(const FrequencySweep& sw) {
  return std::vector<float>(sw.frequencyList.begin() + 1, sw.frequencyList.begin() + 1 + sw.sweepCount);
}

// A sweep everything else is compared with: refusals must leave it exactly as it is.
void set_earlier_sweep(SessionRecord& s) {
  ScriptedConsole sc("100,500,100\n");
  enter_sweep(s, sc.con, false);
  // A failed ASSERT leaves only this helper: the calling test runs on, with sweepPending not yet
  // reset.
  ASSERT_EQ(s.sweep.sweepCount, 5);
  // Put back to Current so that a test can tell whether the next entry marks the sweep as changed
  // or leaves it alone.
  s.change.sweepPending = PendingState::Current;
}

// For 10,100,20 the count is round(90 / 20 + 1) = round(5.5) = 6, so the list runs on to 110; for
// 10,100,200 it is round(1.45) = 1 and only min is left. For 1,1000,-4 the exponent is 3 / (4 - 1)
// = 1, stored as step -10, whose sign marks a log sweep.
TEST(FrequencySweep, AcceptedSweeps) {
  const struct {
    const char* typed;
    std::vector<float> list;
    double step;
  } cases[] = {
      // The count is rounded, so the last frequency may overshoot max by up to half a step.
      {"10,100,20", {10, 30, 50, 70, 90, 110}, 20.0},
      {"10,100,30", {10, 40, 70, 100}, 30.0},
      {"0,1000,100", {0, 100, 200, 300, 400, 500, 600, 700, 800, 900, 1000}, 100.0},
      {"1k,5k,1k", {1000, 2000, 3000, 4000, 5000}, 1000.0},
      {"10,100,200", {10}, 200.0},
      {"1,1000,-4", {1, 10, 100, 1000}, -10.0},
      {"100,1e4,-3", {100, 1000, 10000}, -10.0},
      // Near the top of the 32-bit range, but every frequency still fits.
      {"1e38,3e38,1e38", {1e38f, 2e38f, 3e38f}, 1e38},
      // 1e39 is read as the largest 32-bit real; the sweep up to it ends on it, though the
      // 64-bit accumulator lands a little above it.
      {"1,1e39,-3", {1.0f, 1.8446743e19f, 3.4028235e38f}, -1.8446743e19},
  };
  for (const auto& c : cases) {
    auto s = fresh_session();
    set_earlier_sweep(*s);
    ScriptedConsole sc(std::string(c.typed) + "\n");
    enter_sweep(*s, sc.con, false);
    EXPECT_EQ(sc.records(), (Records{PROMPT})) << c.typed;
    // Fatal, because the loop below indexes the generated list by the expected one's length.
    ASSERT_EQ(list_of(s->sweep).size(), c.list.size()) << c.typed;
    for (std::size_t k = 0; k < c.list.size(); ++k) {
      // The tolerance is relative, so an expected 0 Hz has to be met exactly.
      EXPECT_NEAR(list_of(s->sweep)[k], c.list[k], 1e-6 * c.list[k]) << c.typed << " entry " << k + 1;
    }
    // The delta passes through a 32-bit real, which can shift 1e38 by up to 6 parts in 1e8; log
    // steps are negative, hence the fabs.
    EXPECT_NEAR(s->sweep.sweepStep, c.step, 1e-7 * std::fabs(c.step)) << c.typed;
    EXPECT_NE(s->change.sweepPending, PendingState::Current) << c.typed;
  }
}

TEST(FrequencySweep, LimitsAsTypedAreKept) {
  auto s = fresh_session();
  s->command.argumentText = "10, 100, 20";
  ScriptedConsole sc;
  // With true the limits come from argumentText: the console has no input to give and must see no
  // prompt.
  enter_sweep(*s, sc.con, true);
  EXPECT_TRUE(sc.records().empty());
  EXPECT_EQ(s->sweep.sweepStart, 10.0);
  // The stop stays the typed 100, although the list itself ends at 110.
  EXPECT_EQ(s->sweep.sweepStop, 100.0);
  EXPECT_EQ(s->sweep.sweepStep, 20.0);
  EXPECT_EQ(s->sweep.sweepCount, 6);
}

TEST(FrequencySweep, LogSweepOfTwoHundredPoints) {
  auto s = fresh_session();
  s->command.argumentText = "1,1000,-200";
  ScriptedConsole sc;
  enter_sweep(*s, sc.con, true);
  ASSERT_EQ(s->sweep.sweepCount, 200);
  // 200 points span 199 intervals, so the ratio is 10^(3 / 199), about 1.035.
  const double r = std::pow(10.0, 3.0 / 199.0);
  EXPECT_NEAR(-s->sweep.sweepStep, r, 1e-15);
  EXPECT_EQ(s->sweep.frequencyList[1], 1.0f);
  EXPECT_NEAR(s->sweep.frequencyList[200], 1000.0f, 1e-3f);
  for (int k = 2; k <= 200; ++k) {
    // Looser than the check of the step, which is 64-bit: both neighbours were rounded to 32 bits
    // when stored.
    EXPECT_NEAR(s->sweep.frequencyList[k] / s->sweep.frequencyList[k - 1], r, 1e-6) << k;
  }
}

TEST(FrequencySweep, NonIntegerLogCountSetsTheExponent) {
  // 3.4 points: three frequencies, each interval 10^(3 / 2.4), so max is missed.
  auto s = fresh_session();
  s->command.argumentText = "1,1000,-3.4";
  ScriptedConsole sc;
  enter_sweep(*s, sc.con, true);
  ASSERT_EQ(s->sweep.sweepCount, 3);
  // 10^2.5 is about 316.2, far short of 1000. The tolerance leaves room for 3.4 having no exact
  // 32-bit form.
  EXPECT_NEAR(s->sweep.frequencyList[3], std::pow(10.0, 6.0 / 2.4), 1e-2);
}

// A zero delta is tested before the limits, so even -3,-5,0 is taken rather than refused, and the
// typed min and max are dropped for zeros.
TEST(FrequencySweep, DcPoint) {
  for (const char* typed : {"", "5,100,0", "0,0,0", "-3,-5,0"}) {
    auto s = fresh_session();
    set_earlier_sweep(*s);
    ScriptedConsole sc(std::string(typed) + "\n");
    enter_sweep(*s, sc.con, false);
    EXPECT_EQ(sc.records(), (Records{PROMPT})) << '"' << typed << '"';
    EXPECT_EQ(s->sweep.sweepCount, 1) << typed;
    EXPECT_EQ(s->sweep.frequencyList[1], 0.0f) << typed;
    EXPECT_EQ(s->sweep.sweepStart, 0.0) << typed;
    EXPECT_EQ(s->sweep.sweepStop, 0.0) << typed;
    EXPECT_EQ(s->sweep.sweepStep, 0.0) << typed;
    EXPECT_NE(s->change.sweepPending, PendingState::Current) << typed;
  }
  auto s = fresh_session();
  set_earlier_sweep(*s);
  // This call takes the whole session and must also mark the sweep as changed, which the form
  // taking a FrequencySweep has no means to do.
  set_dc_point(*s);
  EXPECT_EQ(s->sweep.sweepCount, 1);
  EXPECT_EQ(s->sweep.frequencyList[1], 0.0f);
  EXPECT_EQ(s->sweep.sweepStep, 0.0);
  EXPECT_NE(s->change.sweepPending, PendingState::Current);
}

// The last two cases pass the count test and fail only while the list is generated.
// 1e38,3.4e38,0.25e38 gives round(9.6 + 1) = 11 points, the last at 3.5e38; 1,1e38,-3.6 gives 4
// points 10^(38 / 2.6) apart, the last near 10^43.8. The list is built in a local array and copied
// at the end, so nothing of it reaches the sweep.
TEST(FrequencySweep, RefusalsKeepTheEarlierSweep) {
  const struct {
    const char* typed;
    std::string message;
  } cases[] = {
      {"-1,100,10", LIMITS},
      {"10,-100,10", LIMITS},
      {"10,10,1", LIMITS},
      {"100,10,1", LIMITS},
      {"-1,1000,-10", LIMITS},  // the limits are tested before the DC start
      {"0,1000,-10", DC_START},
      {"1,1000,-2", LOG_RANGE},
      {"1,1000,-2.9", LOG_RANGE},
      {"1,1000,-201", LOG_RANGE},
      {"1,1000,-200.7", TOO_MANY},  // integer part 200 passes; 201 points do not
      {"1,1000,1", TOO_MANY},
      {"0,1,1e-30", TOO_MANY},
      {"1,1000,4.9", TOO_MANY},  // 203.9 intervals: 205 points
      // The last step overshoots max beyond the largest 32-bit real.
      {"1e38,3.4e38,0.25e38", LIMITS},
      {"1,1e38,-3.6", LIMITS},
  };
  for (const auto& c : cases) {
    auto s = fresh_session();
    set_earlier_sweep(*s);
    const FrequencySweep before = s->sweep;
    ScriptedConsole sc(std::string(c.typed) + "\n");
    enter_sweep(*s, sc.con, false);
    EXPECT_EQ(sc.records(), (Records{PROMPT, c.message})) << c.typed;
    EXPECT_EQ(s->sweep.sweepCount, before.sweepCount) << c.typed;
    EXPECT_EQ(s->sweep.sweepStart, before.sweepStart) << c.typed;
    EXPECT_EQ(s->sweep.sweepStop, before.sweepStop) << c.typed;
    EXPECT_EQ(s->sweep.sweepStep, before.sweepStep) << c.typed;
    // Compares the whole array, entries beyond sweepCount included, so a partly written list would
    // show.
    EXPECT_EQ(s->sweep.frequencyList, before.frequencyList) << c.typed;
    EXPECT_EQ(s->change.sweepPending, PendingState::Current) << c.typed;
  }
}

// round(199 / 1 + 1) = 200 is exactly MAX_FREQUENCIES: the maximum itself is allowed.
TEST(FrequencySweep, TwoHundredLinearPointsAreAccepted) {
  auto s = fresh_session();
  s->command.argumentText = "1,200,1";
  ScriptedConsole sc;
  enter_sweep(*s, sc.con, true);
  ASSERT_EQ(s->sweep.sweepCount, 200);
  EXPECT_EQ(s->sweep.frequencyList[200], 200.0f);
}

TEST(SweepSummary, Lines) {
  const struct {
    const char* typed;  // nullptr: no sweep set
    const char* line;
  } cases[] = {
      {nullptr, "       0.0  Hz  Min.,     0.0  Hz  Max.,     0.0  Hz  Delta    (  0)"},
      {"10,100,20", "     10.00  Hz  Min.,   100.0  Hz  Max.,   20.00  Hz  Delta    (  6)"},
      {"1,1000,-4", "     1.000  Hz  Min.,   1.000 kHz  Max.,    4 Logarithmic Intervals"},
      {"", "       0.0  Hz  Min.,     0.0  Hz  Max.,     0.0  Hz  Delta    (  1)"},
  };
  for (const auto& c : cases) {
    auto s = fresh_session();
    // An empty text is still entered and gives the DC point, count 1; nullptr skips the entry and
    // leaves the count at 0.
    if (c.typed != nullptr) {
      s->command.argumentText = c.typed;
      ScriptedConsole entry;
      enter_sweep(*s, entry.con, true);
    }
    ScriptedConsole sc;
    write_sweep_summary(*s, sc.con);
    EXPECT_EQ(sc.records(), (Records{"  Frequency Sweep -", "  ", c.line, "0 Zero-db reference voltage:   1.0000  V  "}))
        << (c.typed ? c.typed : "none");
  }
  auto s = fresh_session();
  s->sweep.zeroDbReference = 0.775f;
  ScriptedConsole sc;
  write_sweep_summary(*s, sc.con);
  EXPECT_EQ(sc.records().back(), "0 Zero-db reference voltage:   775.00 mV  ");
}

using SweepCommands = SessionTest;

TEST_F(SweepCommands, FromTheCommandLine) {
  // The lines after imp, imp dc and fr answer their prompts. The blank one is needed: without it
  // the dc that follows would be read as the limits for imp dc.
  run("fre 10,100,20\nimp\n1,1000,-4\nfre 10,10,1\nimp dc\n\ndc\nfr\n1,1000,1\nexi\n");
  EXPECT_EQ(replies_to("fre 10,100,20"), (Records{"  "}));
  EXPECT_EQ(replies_to("imp"), (Records{"  ", PROMPT}));
  EXPECT_EQ(replies_to("1,1000,-4"), Records{});
  EXPECT_EQ(replies_to("fre 10,10,1"), (Records{"  ", LIMITS}));
  // imp followed by dc does not set the DC point: it asks for the limits.
  EXPECT_EQ(replies_to("imp dc"), (Records{"  ", PROMPT}));
  EXPECT_EQ(replies_to("dc"), (Records{"  "}));
  EXPECT_EQ(replies_to("fr"), (Records{"  ", PROMPT}));
  // 1000 points are refused in reply to the prompt, so the message comes without the blank record
  // that a command line gets first.
  EXPECT_EQ(replies_to("1,1000,1"), (Records{TOO_MANY}));
}

}  // namespace
