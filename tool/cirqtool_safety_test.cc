// cirqtool facing hostile input and a hostile machine: escape sequences in the files it quotes,
// a file-size limit on what it writes.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "common/printable_text.h"
#include "files/circuit_file.h"
#include "tests/support/program_run.h"
#include "tests/support/tool_test_support.h"

namespace {

namespace fs = std::filesystem;

// The bytes a terminal acts on, other than the line end.
bool holds_control_bytes(const std::string& text) {
  return std::any_of(text.begin(), text.end(),
                     [](char c) { return c != '\n' && is_control_character(c); });
}

std::vector<std::string> names_in(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(folder))
    names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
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

// A file's name may hold any byte but the slash; the plot and the netlist name the file, and a
// line end there must not start a card of the netlist, nor a control character spoil the XML.
TEST(CirqtoolOutputs, ControlBytesInAFileNameStayOutOfTheOutputs) {
  TempFolder folder;
  const auto solved = solved_low_pass();
  const std::string circuit = folder.path("A\n.include x\n\x1b.CQI");
  const std::string solution = folder.path("B\x01\x1b.CQA");
  write_file(circuit, format_circuit_file(solved->circuit));
  write_file(solution, saved_solution_file(*solved));
  const ToolRun netlist = run_tool({"spice", circuit, "-o", "-"});
  EXPECT_EQ(netlist.status, 0) << netlist.err;
  EXPECT_EQ(netlist.out.rfind("CIRQ circuit ", 0), 0u);
  EXPECT_EQ(netlist.out.find("\n.include"), std::string::npos) << netlist.out;
  EXPECT_FALSE(holds_control_bytes(netlist.out)) << escaped_text(netlist.out);
  const ToolRun svg = run_tool({"plot", solution, "-o", "-"});
  EXPECT_EQ(svg.status, 0) << svg.err;
  EXPECT_NE(svg.out.find("</svg>"), std::string::npos);
  EXPECT_FALSE(holds_control_bytes(svg.out)) << escaped_text(svg.out);
}

// The real program under a file-size limit: the write fails as on a full disk, with its reason
// and exit status 1; the old output is untouched and no temporary file is left.
TEST(CirqtoolBinary, AFileSizeLimitFailsTheWriteAsAFullDiskDoes) {
  TempFolder folder;
  write_file(folder.path("AMP.CQA"), saved_solution_file(*solved_low_pass()));
  write_file(folder.path("AMP.svg"), "old");
  std::string many = "sixty resistors\n";
  for (int k = 1; k <= 60; ++k)
    many += "R" + std::to_string(k) + " " + std::to_string(k % 50 + 1) + " 0 1k\n";
  write_file(folder.path("many.cir"), many);
  const std::vector<std::string> before = names_in(folder.dir);
  const struct {
    std::vector<std::string> args;
    const char* output;
  } cases[] = {
      {{"plot", "AMP.CQA"}, "AMP.svg"},
      {{"csv", "AMP.CQA", "-o", "AMP.csv"}, "AMP.csv"},
      {{"import", "many.cir"}, "MANY.CQI"},
  };
  for (const auto& c : cases) {
    ProgramRun run;
    run.args = c.args;
    run.file_size_limit = 512;  // each output takes several kB
    run_program(fs::path(CIRQ_RUN_DIR) / "cirqtool", folder.dir, "", run);
    EXPECT_EQ(run.ended_by, 0) << c.args[0] << " ended by signal " << run.ended_by;
    EXPECT_EQ(run.status, 1) << c.args[0];
    const std::string failure = "cannot write " + std::string(c.output) + ": File too large\n";
    ASSERT_GE(run.err.size(), failure.size()) << run.err;
    EXPECT_EQ(run.err.substr(run.err.size() - failure.size()), failure);
    EXPECT_EQ(names_in(folder.dir), before) << c.args[0];
  }
  EXPECT_EQ(read_file(folder.path("AMP.svg")), "old");
}

}  // namespace
