// The command line of both programs.
#include "common/command_line.h"

#include <gtest/gtest.h>

#include <sstream>
#include <vector>

namespace {

// Runs handle_command_line on a table of argument lists and compares the status and both streams
// exactly, so a text on the wrong stream fails too. The program described is a stand-alone prog
// with its own help text, so only the version number ties the expected strings to the project.
struct Case {
  std::vector<const char*> args;  // after the program name
  int status;
  std::string out;
  std::string err;
};

TEST(CommandLine, HelpVersionAndRefusals) {
  const ProgramText program{"prog", "[< in.txt]", [] { return std::string("the help\n"); }};
  const std::string usage = "Usage: prog [--help | --version] [< in.txt]\n";
  // The two version rows spell out what program_version returns and must change with it.
  const std::vector<Case> cases = {
      {{"--help"}, 0, "the help\n", ""},
      {{"-h"}, 0, "the help\n", ""},
      {{"--version"}, 0, "prog 1.0.0\n", ""},
      {{"-V"}, 0, "prog 1.0.0\n", ""},
      {{"--bogus"}, 2, "", "prog: unknown option '--bogus'\n" + usage},
      {{"-v"}, 2, "", "prog: unknown option '-v'\n" + usage},
      {{"circuit.cqi"}, 2, "", "prog: unexpected argument 'circuit.cqi'\n" + usage},
      {{""}, 2, "", "prog: unexpected argument ''\n" + usage},
      {{"--help", "x"}, 2, "", "prog: unexpected argument 'x'\n" + usage},
  };
  for (const Case& c : cases) {
    std::vector<const char*> argv = {"prog"};
    argv.insert(argv.end(), c.args.begin(), c.args.end());
    std::ostringstream out, err;
    const auto status =
        handle_command_line(static_cast<int>(argv.size()), argv.data(), program, out, err);
    // ASSERT, not EXPECT, because the next line dereferences status and needs a value there.
    ASSERT_TRUE(status.has_value()) << c.args[0];
    EXPECT_EQ(*status, c.status) << c.args[0];
    EXPECT_EQ(out.str(), c.out) << c.args[0];
    EXPECT_EQ(err.str(), c.err) << c.args[0];
  }
}

// Both streams must stay empty here, as the program then runs and writes its own output.
TEST(CommandLine, NoArgumentsRunsTheProgram) {
  const ProgramText program{"prog", "", [] { return std::string("the help\n"); }};
  const char* argv[] = {"prog"};
  std::ostringstream out, err;
  EXPECT_FALSE(handle_command_line(1, argv, program, out, err).has_value());
  EXPECT_EQ(out.str(), "");
  EXPECT_EQ(err.str(), "");
}

}  // namespace
