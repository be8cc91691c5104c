// cirqtool facing hostile input and a hostile machine: escape sequences in the files it quotes,
// a file-size limit on what it writes.
#include <gtest/gtest.h>

#include <algorithm>

#include "common/printable_text.h"
#include "tests/support/tool_test_support.h"

namespace {

// The bytes a terminal acts on, other than the line end.
bool holds_control_bytes(const std::string& text) {
  return std::any_of(text.begin(), text.end(),
                     [](char c) { return c != '\n' && is_control_character(c); });
}

TEST(EscapedText, ControlBytesAsHexLineEndsKept) {
  const struct {
    std::string text;
    const char* shown;
  } cases[] = {
      {"plain text ~", "plain text ~"},
      {"a\nb", "a\nb"},
      {"\x1b[2J", "\\x1b[2J"},
      {std::string("\0\t\r\x1f", 4), "\\x00\\x09\\x0d\\x1f"},
      {"\x7f\x80\x9b\x9f", "\\x7f\\x80\\x9b\\x9f"},
      {"\xa0\xe9\xff", "\xa0\xe9\xff"},
  };
  for (const auto& c : cases) EXPECT_EQ(escaped_text(c.text), c.shown);
}

// What cirqtool quotes from its files and arguments reaches the terminal with every control
// byte escaped: the refused line of a netlist, the node mapping, warnings, file names.
TEST(CirqtoolMessages, ControlBytesFromTheInputAreShownEscaped) {
  TempFolder folder;
  write_file(folder.path("refused.cir"), "title\nR1 1 0 1k\n.inc\x1b[2Jlude x\n");
  write_file(folder.path("named.cir"),
             "title\x1b]0;owned\x07\nI1 0 a\x1b[31mb dc 1m\nRLONGNAME\x1b[5m 0 a\x1b[31mb 1k\n");
  const std::string odd_name = folder.path("X\x1b[2J\x9b.CQA");
  const struct {
    std::vector<std::string> args;
    int status;
    std::string out;  // expected within standard output
    std::string err;  // expected within standard error
  } cases[] = {
      {{"import", folder.path("refused.cir")},
       1,
       "",
       "refused.cir:3: the card .inc\\x1b[2Jlude is outside the subset CIRQ can import; nothing written\n"},
      {{"import", folder.path("named.cir")},
       0,
       " a\\x1b[31mb=1\n",
       "the name RLONGNAME\\x1b[5M is shortened to "},
      {{"check", odd_name},
       1,
       "X\\x1b[2J\\x9b.CQA: cannot be read: No such file or directory\n",
       ""},
      {{"csv", odd_name}, 1, "", "X\\x1b[2J\\x9b.CQA: cannot be read: No such file or directory\n"},
      {{"import", odd_name + ".cir"}, 1, "", "X\\x1b[2J\\x9b.CQA.cir: cannot be read"},
  };
  for (const auto& c : cases) {
    const ToolRun r = run_tool(c.args);
    EXPECT_EQ(r.status, c.status) << c.args[0] << "\n" << r.err;
    EXPECT_NE(r.out.find(c.out), std::string::npos) << escaped_text(r.out);
    EXPECT_NE(r.err.find(c.err), std::string::npos) << escaped_text(r.err);
    EXPECT_FALSE(holds_control_bytes(r.out)) << escaped_text(r.out);
    EXPECT_FALSE(holds_control_bytes(r.err)) << escaped_text(r.err);
  }
}

}  // namespace
