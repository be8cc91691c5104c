// The study options on cirqtool ac's command line: what they ask for, and what is refused.
#include "tool/studies/study_request.h"

#include <gtest/gtest.h>

namespace {

// Sends command lines through the option forms, the parser and read_study_request, then compares
// the fields read or the refusal text. request appends a file name to every list, so the cases
// spell out options alone; refusal wraps it and turns a UsageError into its text. The last test
// skips the command line and hands limits straight to check_limits with a small shape built by
// hand.
StudyRequest request(std::vector<std::string> args) {
  CommandForm form{"ac", study_option_forms(), 1, 1};
  args.push_back("in.cir");
  return read_study_request(parse_command_line(form, args));
}

std::string refusal(const std::vector<std::string>& args) {
  try {
    request(args);
  } catch (const UsageError& e) {
    return e.text;
  }
  // An accepted command line gives an empty text, so a refusal case that stops being refused fails
  // on the comparison.
  return "";
}

TEST(StudyRequest, AToleranceStudyWithEveryOption) {
  const StudyRequest r =
      request({"--tolerance", "R*=1%,C*=5%", "--runs", "10k", "--seed", "7", "--distribution",
               "gauss", "--worst-case", "--threads", "3", "--limits", "f3db_high=9.5k..10.5k",
               "--envelope", "env.csv", "--histograms", "h.svg", "--keep-runs", "runs.csv"});
  EXPECT_TRUE(r.toleranced());
  EXPECT_FALSE(r.stepped());
  ASSERT_EQ(r.tolerances.size(), 2u);
  EXPECT_EQ(r.runs, 10000);
  EXPECT_EQ(r.seed, 7u);
  EXPECT_EQ(r.distribution, Distribution::Gauss);
  EXPECT_TRUE(r.worst_case);
  EXPECT_EQ(r.threads, 3);
  ASSERT_EQ(r.limits.size(), 1u);
  // 10500 is exact in a double, so the suffix k can be tested for equality.
  EXPECT_EQ(r.limits[0].high, 10.5e3);
  EXPECT_EQ(r.envelope_path, "env.csv");
  EXPECT_EQ(r.histograms_path, "h.svg");
  EXPECT_EQ(r.keep_runs_path, "runs.csv");
}

TEST(StudyRequest, DefaultsAndSteps) {
  const StudyRequest t = request({"--tolerance", "R1=1%"});
  EXPECT_EQ(t.runs, 1000);
  EXPECT_EQ(t.seed, 1u);
  EXPECT_EQ(t.distribution, Distribution::Uniform);
  EXPECT_FALSE(t.worst_case);
  // The default follows the CPUs the process may use, so no fixed number would hold on every
  // machine.
  EXPECT_EQ(t.threads, usable_cpu_count());
  const StudyRequest s = request({"--step", "R1=1k,2k", "--step", "C1 dec 1 1n 100n"});
  ASSERT_EQ(s.steps.size(), 2u);
  // One point a decade from 1n to 100n gives 1n, 10n and 100n; index 1 also shows that the steps
  // keep their order on the command line.
  EXPECT_EQ(s.steps[1].values.size(), 3u);
  EXPECT_FALSE(s.toleranced());
  const StudyRequest none = request({});
  EXPECT_FALSE(none.stepped());
  EXPECT_FALSE(none.toleranced());
}

TEST(StudyRequest, Refusals) {
  // The whole text is compared, so a change of wording or of a range in a message must be made
  // here too.
  const struct {
    std::vector<std::string> args;
    const char* text;
  } cases[] = {{{"--runs", "10"}, "--runs needs --tolerance"},
               {{"--worst-case"}, "--worst-case needs --tolerance"},
               {{"--keep-runs", "x.csv"}, "--keep-runs needs --tolerance"},
               {{"--tolerance", "R1=1%", "--runs", "0"},
                "--runs: \"0\" is not a whole number from 1 to 100000000"},
               {{"--tolerance", "R1=1%", "--threads", "2000"},
                "--threads: \"2000\" is not a whole number from 1 to 1024"},
               {{"--tolerance", "R1=1%", "--seed", "x"},
                "--seed: \"x\" is not a whole number from 0 to 18446744073709551615"},
               {{"--tolerance", "R1"}, "--tolerance: \"R1\" is not PATTERN=TOL"},
               {{"--step", "R1=1", "--step", "R2=1", "--step", "R3=1"},
                "--step: at most two steps make a grid"},
               {{"--step", "R1=1", "--tolerance", "R2=1%"},
                "--step and --tolerance are separate studies: give one of them"},
               {{"--step", "R1 dec 0 1 2"},
                "--step: \"R1 dec 0 1 2\": the count must be a whole number from 1 to 100000"}};
  for (const auto& c : cases) EXPECT_EQ(refusal(c.args), c.text) << c.args.front();
}

TEST(StudyRequest, LimitsMustNameAMeasureRow) {
  // One frequency, two probes and two rows: f3db_high exists only at v(2), q only at v(3).
  const StudyShape shape{{1.0}, {"v(2)", "v(3)"}, {{"f3db_high", "v(2)", "Hz"}, {"q", "v(3)", ""}}};
  EXPECT_EQ(check_limits({{"f3db_high", "", 1.0, 2.0}, {"q", "v(3)", 1.0, 2.0}}, shape), "");
  // Both names occur in the shape, but not in one row: a limit with a probe must match measure and
  // probe together.
  EXPECT_EQ(check_limits({{"q", "v(2)", 1.0, 2.0}}, shape),
            "--limits: q:v(2) is no measure row asked for");
  EXPECT_EQ(check_limits({{"gm", "", 1.0, 2.0}}, shape),
            "--limits: gm is no measure row asked for");
}

}  // namespace
