// The sessions shown in the README and the manual page, typed into the real cirq as written: every
// line shown, prompts with what was typed after them and the program's replies, comes out in the
// same order.
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "tests/session_fixture.h"
#include "tests/support/program_run.h"

namespace fs = std::filesystem;

namespace {

std::string read_source(const std::string& name) {
  std::ifstream in(fs::path(CIRQ_SOURCE_DIR) / name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string without_trailing_blanks(std::string line) {
  line.erase(line.find_last_not_of(' ') + 1);
  return line;
}

// The shown lines: those of the text after from (and after opens, when given) up to to that start
// with indent, without it.
std::vector<std::string> shown_lines(const std::string& text, const std::string& from,
                                     const std::string& opens, const std::string& to,
                                     const std::string& indent) {
  std::size_t begin = text.find(from);
  if (begin != std::string::npos && !opens.empty()) {
    begin = text.find(opens, begin);
    if (begin != std::string::npos) begin += opens.size();
  }
  const std::size_t end = begin == std::string::npos ? begin : text.find(to, begin);
  EXPECT_NE(end, std::string::npos) << "no " << from << " ... " << to;
  std::vector<std::string> lines;
  if (end == std::string::npos) return lines;
  std::istringstream in(text.substr(begin, end - begin));
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind(indent, 0) == 0 && line.size() > indent.size())
      lines.push_back(without_trailing_blanks(line.substr(indent.size())));
  }
  return lines;
}

// What the user typed on a shown line: after the command prompt or a branch-entry question.
bool typed_on(const std::string& line, std::string& typed) {
  static const std::regex prompt(R"(^(CIRQ>   |\s*Branch +\d+ Type, Plus-node, Minus-node: ?)(.*)$)");
  std::smatch m;
  if (!std::regex_match(line, m, prompt)) return false;
  typed = m[2];
  return true;
}

// The screen as lines of text: colours and cursor control left out, trailing blanks too.
std::vector<std::string> screen_lines(const std::string& out) {
  static const std::regex control("\x1b\\[[0-9;]*[A-Za-z]");
  std::istringstream in(std::regex_replace(out, control, ""));
  std::vector<std::string> lines;
  std::string line;
  while (std::getline(in, line)) lines.push_back(without_trailing_blanks(line));
  return lines;
}

struct ShownSession {
  const char* name;
  const char* file;
  const char* from;
  const char* opens;  // the shown block starts after this, after from ("" right after from)
  const char* to;
  const char* indent;
  const char* then;      // typed after the shown lines (steps the text only describes)
  const char* expected;  // a line the screen shows by then
};

void PrintTo(const ShownSession& s, std::ostream* os) { *os << s.name; }

class DocumentedSession : public SessionTest, public ::testing::WithParamInterface<ShownSession> {};

TEST_P(DocumentedSession, RunsAsShown) {
  const ShownSession& s = GetParam();
  const std::vector<std::string> shown = shown_lines(read_source(s.file), s.from, s.opens, s.to, s.indent);
  std::string input, typed;
  for (const std::string& line : shown) {
    if (typed_on(line, typed)) input += typed + "\n";
  }
  ASSERT_FALSE(input.empty()) << "no session shown in " << s.file;
  const ProgramRun run =
      run_program(fs::path(CIRQ_RUN_DIR) / "cirq", {}, dir, input + s.then + "exi\n");
  EXPECT_EQ(run.status, 0);
  const std::vector<std::string> screen = screen_lines(run.out);
  std::size_t at = 0;
  for (const std::string& line : shown) {
    while (at < screen.size() && screen[at] != line) ++at;
    ASSERT_LT(at, screen.size()) << "not shown by cirq in this order: \"" << line << "\"\n"
                                 << run.out;
  }
  EXPECT_NE(run.out.find(s.expected), std::string::npos) << run.out;
}

// The README's example explains its group delay: the mean over the step from the row before,
// next to the delay at the corner itself. Both figures from the closed form of the RC low-pass.
TEST(ReadmeExample, GroupDelayIsExplainedWithItsFigures) {
  const std::string readme = read_source("README.md");
  const double pi = std::acos(-1.0);
  const double rc = 1e3 * 159.155e-9;
  const auto phase_turns = [&](double f) { return -std::atan(2 * pi * f * rc) / (2 * pi); };
  const double from = 316.228, to = 1000.0;
  const double mean = -(phase_turns(to) - phase_turns(from)) / (to - from);
  const double corner = rc / (1 + std::pow(2 * pi * to * rc, 2));
  char shown[2][32];
  std::snprintf(shown[0], sizeof shown[0], "%.2f us", mean * 1e6);
  std::snprintf(shown[1], sizeof shown[1], "%.2f us", corner * 1e6);
  EXPECT_STREQ(shown[1], "79.58 us");
  for (const char* figure : shown) EXPECT_NE(readme.find(figure), std::string::npos) << figure;
  EXPECT_NE(readme.find("mean over the step from the row before"), std::string::npos);
  EXPECT_NE(readme.find("signed"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(
    Documents, DocumentedSession,
    ::testing::Values(
        // Plot (Enter at each of the three limits questions), save, empty the circuit, read it
        // and the solution back, and show the table again without solving.
        ShownSession{"ReadmeFirstSession", "README.md", "## A first session", "",
                     "## Command reference", "       ",
                     "plf\n\n\n\nwri lowpass\nsav lowpass\nnew\n\nrea lowpass\nlis\nbri lowpass\nprf\n",
                     "Filename for circuit that was solved is \"LOWPASS\""},
        ShownSession{"ManualPageExample", "man/cirq.1", ".SH EXAMPLE", ".nf\n", "\n.fi\n", "", "",
                     "   1.00000 kHz   707.11 mV     -3.01 db    -45.00 deg"}),
    [](const ::testing::TestParamInfo<ShownSession>& info) { return info.param.name; });

}  // namespace
