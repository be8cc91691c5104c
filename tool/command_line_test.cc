// The command line as every cirqtool command reads it: values, switches, repeatable options,
// help and version, and each way a line is wrong.
#include "tool/command_line.h"

#include <gtest/gtest.h>

namespace {

// A command with each kind of option: a value, a switch, a repeatable value.
const CommandForm FORM = {"demo", {{"-o", true}, {"--flag"}, {"--probe", true, true}}, 1, 2};

TEST(CommandLine, ValuesSwitchesAndRepeatedOptionsInOrder) {
  // "-1" follows --probe and so is taken as its value despite the dash, while "-B" counts as a
  // file only because "--" comes before it. The two files just reach FORM's limit of 2.
  const ParsedArguments a = parse_command_line(
      FORM, {"A.CQI", "--probe", "v(2)", "-o", "-", "--flag", "--probe", "-1", "--", "-B"});
  EXPECT_EQ(a.request, Request::Run);
  EXPECT_EQ(a.files, (std::vector<std::string>{"A.CQI", "-B"}));
  // Fatal on failure, since the next check dereferences the pointer.
  ASSERT_NE(a.value("-o"), nullptr);
  EXPECT_EQ(*a.value("-o"), "-");  // a value may begin with '-'
  EXPECT_TRUE(a.has("--flag"));
  EXPECT_EQ(a.values("--probe"), (std::vector<std::string>{"v(2)", "-1"}));
  // The lone "-" is enough to meet FORM's minimum of one file.
  const ParsedArguments none = parse_command_line(FORM, {"-"});
  EXPECT_EQ(none.files, (std::vector<std::string>{"-"}));
  EXPECT_FALSE(none.has("--flag"));
  EXPECT_EQ(none.value("-o"), nullptr);
  EXPECT_TRUE(none.values("--probe").empty());
}

// Asking for help or the version lifts the file limits: no file passes, and so do three where FORM
// allows two. Help wins over version in either order.
TEST(CommandLine, HelpAndVersionWhateverTheFiles) {
  const struct {
    std::vector<std::string> args;
    Request request;
  } cases[] = {
      {{"--help"}, Request::Help},       {{"-h", "A", "B", "C"}, Request::Help},
      {{"--version"}, Request::Version}, {{"-V"}, Request::Version},
      {{"-V", "--help"}, Request::Help}, {{"--help", "-V"}, Request::Help},
  };
  for (const auto& c : cases)
    EXPECT_EQ(parse_command_line(FORM, c.args).request, c.request) << c.args.front();
}

// A later --help does not rescue an unknown option, and in "-o x" the x is used up as the value,
// which leaves no file.
TEST(CommandLine, WrongLinesSayWhat) {
  const struct {
    std::vector<std::string> args;
    const char* text;
  } cases[] = {
      {{"A", "--colour"}, "unknown option --colour for demo"},
      {{"A", "-x", "--help"}, "unknown option -x for demo"},
      {{"A", "-o"}, "option -o needs a value"},
      {{"A", "--probe"}, "option --probe needs a value"},
      {{"A", "-o", "x", "-o", "y"}, "option -o given twice"},
      {{"A", "--flag", "--flag"}, "option --flag given twice"},
      {{}, "demo needs a file"},
      {{"-o", "x"}, "demo needs a file"},
      {{"A", "B", "C"}, "demo takes 2 files, not 3"},
  };
  for (const auto& c : cases) {
    try {
      parse_command_line(FORM, c.args);
      // Reached only when nothing was thrown; the failure is non-fatal, so the remaining cases
      // still run.
      ADD_FAILURE() << c.text << ": accepted";
    } catch (const UsageError& e) {
      EXPECT_EQ(e.text, c.text);
    }
  }
  // A limit of one has its own wording, "one file" rather than "1 files".
  const CommandForm one = {"one", {}, 1, 1};
  try {
    parse_command_line(one, {"A", "B"});
    ADD_FAILURE() << "two files accepted";
  } catch (const UsageError& e) {
    EXPECT_EQ(e.text, "one takes one file, not 2");
  }
}

}  // namespace
