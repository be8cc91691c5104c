// cirqtool's command line: verdicts as CIRQ's own readers give them, help, exit statuses and
// the output files.
#include "tool/cirqtool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>

#include "files/circuit_file.h"
#include "tests/session_fixture.h"
#include "tests/support/test_circuit.h"
#include "tests/support/tool_test_support.h"

namespace {

// A circuit with a macromodel, and a solution of it over three frequencies.
std::string sound_circuit() {
  // Nodes 1 and 2 are the only ones besides 0, and other tests rest on that: --node accepts 1 to
  // 2, and the netlist prints node 2 by default. Adding a node here changes both expectations.
  auto s = fresh_session();
  TestCircuit t(*s);
  t.add(AcCurrentSource, 1, 0, 1e-3f, 0.0f);
  t.add(Resistor, 1, 0, 1000.0f);
  t.transistor(1, 0, 2, 100.0f, 1e6f, 1e-3f, 1e-5f);
  t.add(Resistor, 2, 0, 2000.0f);
  name_members_after_groups(s->circuit);
  return format_circuit_file(s->circuit);
}

std::string sound_solution(const std::string& limits = "100,10k,-3") {
  // The solution is computed from the text of sound_circuit, so the two belong together; limits is
  // the sweep handed to the solver, and a test that needs more points passes its own.
  auto s = fresh_session();
  solve_as_cirq(sound_circuit(), limits, *s);
  return saved_solution_file(*s);
}

// The text with line n (1-based) replaced.
std::string with_line(const std::string& content, int n, const std::string& line) {
  // Lines are found by their CR LF, so each line of content must end with that pair. The
  // replacement is given without it, because the loop adds the pair to every line. An n past the
  // last line returns the content unchanged.
  std::string out;
  std::size_t at = 0;
  for (int k = 1; at < content.size(); ++k) {
    const std::size_t end = content.find("\r\n", at);
    out += (k == n ? line : content.substr(at, end - at)) + "\r\n";
    at = end + 2;
  }
  return out;
}

std::string line_of(const std::string& content, int n) {
  std::size_t at = 0;
  // Skips n - 1 line ends, each 2 bytes long: for n = 3 it passes two of them and stands at the
  // start of the third line. The line must exist, since a failed search is not caught here.
  for (int k = 1; k < n; ++k) at = content.find("\r\n", at) + 2;
  return content.substr(at, content.find("\r\n", at) - at);
}

// "cirqtool 1.2.3" and a line end.
bool is_version_line(const std::string& text) {
  const std::string prefix = "cirqtool ";
  // The prefix test comes first, so back() is not reached with an empty text.
  if (text.rfind(prefix, 0) != 0 || text.back() != '\n') return false;
  // The 1 taken off is the line end: "cirqtool 1.2.3" and its line end leave "1.2.3".
  const std::string number = text.substr(prefix.size(), text.size() - prefix.size() - 1);
  int points = 0;
  for (const char ch : number) {
    if (ch == '.') ++points;
    else if (ch < '0' || ch > '9') return false;
  }
  // With two points counted the number cannot be empty, so front() and back() are valid. The
  // remaining tests demand a digit on both sides of each point: "1..2" and ".1.2" have two points
  // and still fail.
  return points == 2 && number.front() != '.' && number.back() != '.' && number.find("..") == std::string::npos;
}

class CirqtoolCheck : public SessionTest {};

// Each file read by rea or bri and checked by cirqtool: the same verdict, and for a refused
// file the same line and reason.
TEST_F(CirqtoolCheck, SameVerdictsAsReaAndBri) {
  const std::string cqi = sound_circuit();
  const std::string cqa = sound_solution();
  const std::string branch = line_of(cqi, 3);
  const std::string settings = line_of(cqa, 1);
  // Apart from the empty files and the shortened line, each unsound case overwrites characters
  // without moving the rest: "    99" takes the place of the first 6, the zero in REF.CQA that of
  // the first 17. Columns further right keep their positions, so the refusal comes from the
  // changed field and not from a shifted line.
  const struct {
    const char* name;
    std::string content;
    bool sound;
  } cases[] = {
      {"GOOD.CQI", cqi, true},
      {"EMPTY.CQI", "", false},
      {"SHORT.CQI", with_line(cqi, 3, branch.substr(0, 40)), false},
      {"LETTER.CQI", with_line(cqi, 3, branch.substr(0, 24) + "x" + branch.substr(25)), false},
      {"TYPE.CQI", with_line(cqi, 2, "    99" + line_of(cqi, 2).substr(6)), false},
      {"MEMBER.CQI", with_line(cqi, 5, line_of(cqi, 5).substr(0, 2) + "4" + line_of(cqi, 5).substr(3)), false},
      {"COUNT.CQI", "     9" + cqi.substr(6), false},
      {"GOOD.CQA", cqa, true},
      {"EMPTY.CQA", "", false},
      {"WAVE.CQA", with_line(cqa, 1, settings.substr(0, 8) + "   1" + settings.substr(12)), false},
      {"FEWER.CQA", with_line(cqa, 1, settings.substr(0, 4) + "   4" + settings.substr(8)), false},
      {"NUMBER.CQA", with_line(cqa, 5, line_of(cqa, 5).substr(0, 20) + "?" + line_of(cqa, 5).substr(21)), false},
      {"REF.CQA", with_line(cqa, 2, "  0.000000000E+00" + line_of(cqa, 2).substr(17)), false},
  };
  for (const auto& c : cases) {
    write_file(c.name, c.content);
    // CIRQ is given the name without its extension, so GOOD.CQI is read with "rea GOOD" and
    // GOOD.CQA with "bri GOOD"; cirqtool gets the full name. Both find the file in the current
    // folder.
    const std::string stem = std::string(c.name).substr(0, std::string(c.name).find('.'));
    const bool circuit = std::string(c.name).find(".CQI") != std::string::npos;
    run(std::string(circuit ? "rea " : "bri ") + stem + "\nexi\n");
    const std::string said = screen();
    // CIRQ's verdict is taken from the screen text, as the session gives no status for a single
    // command. The table's own expectation is checked first, so that the two programs cannot agree
    // on a wrong verdict unnoticed.
    const bool accepted = said.find("read in, displaces old one") != std::string::npos;
    EXPECT_EQ(accepted, c.sound) << c.name << "\n" << said;

    const ToolRun check = run_tool({"check", c.name});
    EXPECT_EQ(check.status, c.sound ? 0 : 1) << c.name;
    if (c.sound) {
      EXPECT_EQ(check.out, std::string(c.name) + ": ok\n");
      continue;
    }
    const std::size_t refused = said.find("not read, line ");
    if (refused != std::string::npos) {
      // "not read, " is 10 characters, so the text compared starts at "line ", just as cirqtool's
      // reason does after the file name. It stops at the first CR, LF or escape byte, since the
      // screen text goes on with more output and terminal sequences.
      const std::size_t from = refused + 10;
      const std::string reason = said.substr(from, said.find_first_of("\r\n\x1b", from) - from);
      EXPECT_EQ(check.out, std::string(c.name) + ": " + reason + "\n");
    } else {
      // A refusal without a line number on the screen has to be the waveform solution. The two
      // programs word it differently, so each is held to its own text instead of being compared
      // with the other.
      EXPECT_NE(said.find("Waveform solution"), std::string::npos) << c.name << "\n" << said;
      EXPECT_NE(check.out.find(std::string(c.name) + ": line 1: a waveform solution"), std::string::npos) << check.out;
    }
    EXPECT_EQ(check.out.find('\x1b'), std::string::npos);
  }
  // Several files: every verdict, status 1 when any is unsound.
  const ToolRun all = run_tool({"check", "GOOD.CQI", "GOOD.CQA", "NONE.CQA", "GOOD.TXT"});
  EXPECT_EQ(all.status, 1);
  EXPECT_EQ(all.out,
            "GOOD.CQI: ok\nGOOD.CQA: ok\nNONE.CQA: cannot be read: No such file or directory\n"
            "GOOD.TXT: neither a circuit file (.CQI) nor a solution file (.CQA)\n");
  EXPECT_EQ(run_tool({"check", "GOOD.CQI", "GOOD.CQA"}).status, 0);
  // A folder named like a file is a file that cannot be read, for every command.
  std::filesystem::create_directory("DIR.CQA");
  std::filesystem::create_directory("DIR.CQI");
  EXPECT_EQ(run_tool({"check", "DIR.CQA", "DIR.CQI"}).out,
            "DIR.CQA: cannot be read: Is a directory\nDIR.CQI: cannot be read: Is a directory\n");
  // Unlike check, which puts its verdicts on standard output, these commands report an unreadable
  // input on standard error behind the program's name.
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"plot", "DIR.CQA"}, {"csv", "DIR.CQA"}, {"spice", "DIR.CQI"}}) {
    const ToolRun r = run_tool(args);
    EXPECT_EQ(r.status, 1) << args[0];
    EXPECT_EQ(r.err, "cirqtool: DIR." + std::string(args[0] == "spice" ? "CQI" : "CQA") + ": cannot be read: Is a directory\n");
  }
  std::filesystem::create_directory("DIR.cir");
  // The reason names the input although an output was given too, and import puts its own command
  // name in the prefix.
  const ToolRun import = run_tool({"import", "DIR.cir", "-o", "DIR.CQI/X.CQI"});
  EXPECT_EQ(import.status, 1);
  EXPECT_EQ(import.err, "cirqtool import: DIR.cir: cannot be read: Is a directory\n");
}

// sav after a change of the sweep writes the new frequencies beside the old voltages (a DC result
// of -1 V at 1 Hz), and sets the file's flags. bri takes it back, says it is not current and
// solves again for the next output; cirqtool check warns, and csv and plot convert it only
// with --stale.
TEST_F(CirqtoolCheck, StaleSolutionIsReadBackAndConvertedOnlyWhenAsked) {
  run("new\nR1,1,2,1k\nR2,2,0,1k\nI1,0,1,1m\n\nfre 0,20k,10k\nprf\nfre 1,100,-3\nsav stale\nbri stale\nprf\nexi\n");
  ASSERT_NE(file("STALE.CQA"), "");
  const Records brought = replies_to("bri stale");
  ASSERT_FALSE(brought.empty());
  EXPECT_EQ(
      brought.back(),
      lit(R"( \e[35m The solution read in is not current: the next output solves the circuit in memory)"));
  // 1 mA drawn out of node 1 through 1 kOhm and 1 kOhm: -1 V at node 2, at every frequency.
  const Records table = replies_to("prf", 2);
  EXPECT_NE(std::find(table.begin(), table.end(), "  Working!"), table.end());
  EXPECT_EQ(std::count_if(table.begin(), table.end(),
                          [](const std::string& r) {
                            return r.find("  1.0000  V      0.00 db    180.00 deg") !=
                                   std::string::npos;
                          }),
            3);

  const std::string stale =
      std::string("the solution does not belong to its sweep: the circuit or the sweep was set ") +
      "after the last solve";
  const ToolRun check = run_tool({"check", "STALE.CQA"});
  EXPECT_EQ(check.status, 0);
  EXPECT_EQ(check.out, "STALE.CQA: ok; warning: " + stale + "\n");
  for (const char* command : {"csv", "plot"}) {
    const ToolRun refused = run_tool({command, "STALE.CQA", "-o", "-"});
    EXPECT_EQ(refused.status, 1) << command;
    EXPECT_EQ(refused.out, "") << command;
    EXPECT_EQ(refused.err,
              "cirqtool: STALE.CQA: " + stale + " (--stale converts it all the same)\n")
        << command;
    const ToolRun converted = run_tool({command, "STALE.CQA", "-o", "-", "--stale"});
    EXPECT_EQ(converted.status, 0) << command << converted.err;
    EXPECT_NE(converted.out, "") << command;
  }
  EXPECT_EQ(
      run_tool({"csv", "STALE.CQA", "-o", "-", "--stale"}).out,
      "frequency_Hz,magnitude_V,magnitude_dB,phase_deg,group_delay_s\r\n1,-1,0,180,\r\n10,1,0,180,0\r\n"
      "100,1,0,180,0\r\n");
}

TEST(CirqtoolArguments, WrongArgumentsGiveOneLineAndStatus2) {
  // No file named here is created. An unreadable file would give status 1, so status 2 shows that
  // the arguments are judged before any file is opened. The last three cases keep an output from
  // taking the name of a circuit or solution file, in lower case too.
  const std::vector<std::vector<std::string>> cases = {
      {},
      {"draw", "A.CQA"},
      {"plot"},
      {"plot", "A.CQA", "--colour"},
      {"plot", "A.CQA", "-o"},
      {"plot", "A.CQI"},
      {"csv", "A.CQA", "B.CQA"},
      {"csv", "A.CQI"},
      {"spice", "A.CQA"},
      {"spice", "A.CQI", "--sweep", "dec 10"},
      {"spice", "A.CQI", "--sweep", "log 10 10 100k"},
      {"check"},
      {"check", "A.CQI", "-o", "x"},
      {"csv", "A.CQA", "-o", "A.CQA"},
      {"plot", "A.CQA", "-o", "B.cqi"},
      {"spice", "A.CQI", "-o", "A.CQI"},
  };
  for (const auto& args : cases) {
    const ToolRun r = run_tool(args);
    std::string shown;
    for (const auto& a : args) shown += a + " ";
    EXPECT_EQ(r.status, 2) << shown;
    EXPECT_TRUE(r.out.empty()) << shown;
    EXPECT_EQ(r.err.rfind("cirqtool: ", 0), 0u) << shown << r.err;
    // The first line end is also the last character, so there is exactly one line. An empty text
    // would pass this comparison, as both sides would then be npos; the prefix check above rules
    // it out.
    EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << shown << r.err;
  }
}

// Every command reads its line alike: the version, an unknown option, an option given twice or
// without its value are the same answer whichever command it is.
TEST(CirqtoolArguments, EveryCommandReadsItsLineAlike) {
  const std::vector<std::string> commands = {"plot", "csv", "spice", "check", "import"};
  for (const std::string& command : commands) {
    for (const char* version : {"-V", "--version"}) {
      const ToolRun r = run_tool({command, "A", version});
      EXPECT_EQ(r.status, 0) << command << " " << version;
      EXPECT_TRUE(is_version_line(r.out)) << command << " " << version << ": " << r.out;
      EXPECT_TRUE(r.err.empty()) << r.err;
    }
    const struct {
      std::vector<std::string> args;
      std::string err;
    } wrong[] = {
        {{command, "A", "--frobnicate"}, "cirqtool: unknown option --frobnicate for " + command},
        {{command, "A", "-o"}, command == "check" ? "cirqtool: unknown option -o for check"
                                                  : "cirqtool: option -o needs a value"},
        {{command, "A", "-o", "x.out", "-o", "y.out"}, command == "check" ? "cirqtool: unknown option -o for check"
                                                                          : "cirqtool: option -o given twice"},
        {{command}, "cirqtool: " + command + " needs a file"},
    };
    for (const auto& w : wrong) {
      const ToolRun r = run_tool(w.args);
      EXPECT_EQ(r.status, 2) << command;
      EXPECT_TRUE(r.out.empty()) << command;
      EXPECT_EQ(r.err, w.err + " (see cirqtool " + command + " --help)\n");
    }
  }
  const ToolRun version = run_tool({"-V"});
  EXPECT_EQ(version.status, 0);
  EXPECT_TRUE(is_version_line(version.out)) << version.out;
}

TEST(CirqtoolArguments, NodeOutsideTheCircuitIsAWrongArgument) {
  TempFolder folder;
  write_file(folder.path("AMP.CQI"), sound_circuit());
  // Ground and the number just past the highest node are the two edges of the range. The range is
  // known only once the circuit has been read, and the status is still that of a wrong argument.
  for (const char* node : {"0", "3", "x", "-1"}) {
    const ToolRun r = run_tool({"spice", folder.path("AMP.CQI"), "--node", node, "-o", "-"});
    EXPECT_EQ(r.status, 2) << node;
    EXPECT_NE(r.err.find("1 to 2"), std::string::npos) << r.err;
  }
  EXPECT_EQ(run_tool({"spice", folder.path("AMP.CQI"), "--node", "1", "-o", "-"}).status, 0);
}

TEST(CirqtoolArguments, HelpAndVersion) {
  const ToolRun help = run_tool({"--help"});
  EXPECT_EQ(help.status, 0);
  for (const char* word : {"plot", "csv", "spice", "check", "import", "--version"}) {
    EXPECT_NE(help.out.find(word), std::string::npos) << word;
  }
  for (const char* command : {"plot", "csv", "spice", "check", "import"}) {
    const ToolRun r = run_tool({command, "--help"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out.rfind(std::string("Usage: cirqtool ") + command, 0), 0u) << r.out;
  }
  const ToolRun version = run_tool({"--version"});
  EXPECT_EQ(version.status, 0);
  EXPECT_TRUE(is_version_line(version.out)) << version.out;
}

TEST(CirqtoolPlot, FewerThanTwoFrequenciesAreRefused) {
  TempFolder folder;
  auto s = fresh_session();
  solve_as_cirq(sound_circuit(), "1k,1k,0", *s);  // the single DC point
  write_file(folder.path("ONE.CQA"), saved_solution_file(*s));
  // Only the count is cleared, without solving again, so the second file is a saved solution that
  // holds no points at all.
  s->sweep.sweepCount = 0;
  write_file(folder.path("NONE.CQA"), saved_solution_file(*s));
  for (const char* name : {"ONE", "NONE"}) {
    const ToolRun r = run_tool({"plot", folder.path(std::string(name) + ".CQA")});
    EXPECT_EQ(r.status, 1) << name;
    // Comparing with a std::string compares the characters; two plain char pointers would compare
    // addresses.
    EXPECT_NE(r.err.find(name == std::string("ONE") ? "one frequency" : "no frequency"), std::string::npos) << r.err;
    EXPECT_FALSE(std::filesystem::exists(folder.path(std::string(name) + ".svg")));
  }
}

// Outputs beside the input by default, an old output replaced whole, the input never touched;
// a folder that does not exist is reported and leaves nothing behind.
TEST(CirqtoolOutput, DefaultNamesAndWholeReplacement) {
  TempFolder folder;
  const std::string cqa = sound_solution("100,10k,-5");
  write_file(folder.path("AMP.CQA"), cqa);
  write_file(folder.path("AMP.CQI"), sound_circuit());
  // The old output is one long run of x, so anything left of it behind a shorter plot would show.
  write_file(folder.path("AMP.svg"), std::string(100000, 'x'));
  EXPECT_EQ(run_tool({"plot", folder.path("AMP.CQA")}).status, 0);
  const std::string svg = read_file(folder.path("AMP.svg"));
  EXPECT_EQ(svg.rfind("<?xml", 0), 0u);
  // The plot may well contain single x characters as attribute names, so the search is for 21 in a
  // row, which only the old content has.
  EXPECT_EQ(svg.find('x' + std::string(20, 'x')), std::string::npos);
  EXPECT_EQ(svg.substr(svg.size() - 7), "</svg>\n");
  EXPECT_EQ(run_tool({"csv", folder.path("AMP.CQA")}).status, 0);
  EXPECT_TRUE(std::filesystem::exists(folder.path("AMP.csv")));
  EXPECT_EQ(run_tool({"spice", folder.path("AMP.CQI")}).status, 0);
  EXPECT_EQ(read_file(folder.path("AMP.cir")).rfind("CIRQ circuit AMP\n", 0), 0u);
  EXPECT_EQ(read_file(folder.path("AMP.CQA")), cqa);
  // sound_circuit is run again for the comparison, which relies on it giving the same text each
  // time.
  EXPECT_EQ(read_file(folder.path("AMP.CQI")), sound_circuit());

  const ToolRun r = run_tool({"plot", folder.path("AMP.CQA"), "-o", folder.path("none/AMP.svg")});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "cirqtool: cannot write " + folder.path("none/AMP.svg") + ": No such file or directory\n");
}

// An existing output is replaced by a whole new file taking its name, never rewritten in
// place: a second link to the old file keeps the old content, and no temporary file is left.
TEST(CirqtoolOutput, ExistingOutputReplacedAtomically) {
  TempFolder folder;
  write_file(folder.path("AMP.CQA"), sound_solution("100,10k,-5"));
  for (const char* name : {"AMP.svg", "AMP.csv"}) {
    write_file(folder.path(name), "old");
    // A hard link is a second name for the same file. Writing in place would change what the link
    // shows, while a new file renamed over the output leaves the link with "old".
    std::filesystem::create_hard_link(folder.path(name), folder.path(std::string(name) + ".link"));
  }
  ASSERT_EQ(run_tool({"plot", folder.path("AMP.CQA")}).status, 0);
  ASSERT_EQ(run_tool({"csv", folder.path("AMP.CQA")}).status, 0);
  EXPECT_EQ(read_file(folder.path("AMP.svg")).rfind("<?xml", 0), 0u);
  EXPECT_EQ(read_file(folder.path("AMP.csv")).rfind("frequency_Hz,", 0), 0u);
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder.dir)) {
    names.push_back(entry.path().filename().string());
    if (names.back().find(".link") != std::string::npos) {
      EXPECT_EQ(read_file(entry.path().string()), "old") << names.back();
    }
  }
  // Directory iteration has no fixed order, so the names are sorted before the comparison. The
  // list is exact, and a temporary file left behind would fail it.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"AMP.CQA", "AMP.csv", "AMP.csv.link", "AMP.svg", "AMP.svg.link"}));
}

// The quarter-wave stub as shipped: the line's warning on standard error (one line, naming
// the file and the branch) and as a comment, the default sweep, and the highest node printed
// though the line's far end, node 2, comes later in the file; --node prints another.
TEST(CirqtoolSpice, WarningOnStandardErrorAndHighestNodePrinted) {
  const std::string stub = std::string(CIRQ_SOURCE_DIR) + "/examples/QWSTUB.CQI";
  const ToolRun r = run_tool({"spice", stub, "-o", "-"});
  EXPECT_EQ(r.status, 0);
  const std::string warning = "branch 4 (T1): transmission line: ";
  EXPECT_EQ(r.err.rfind("cirqtool: warning: " + stub + ": " + warning, 0), 0u) << r.err;
  EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;
  EXPECT_NE(r.out.find("\n* " + warning), std::string::npos) << r.out;
  // The sweep expected without --sweep is 20 points per decade from 10 Hz to 1 MHz; "meg" is
  // SPICE's suffix for a million, where "m" means a thousandth.
  EXPECT_NE(r.out.find("\n.ac dec 20 10 1meg\n.print ac vm(3) vp(3)\n.end\n"), std::string::npos) << r.out;
  const ToolRun far_end = run_tool({"spice", stub, "-o", "-", "--node", "2"});
  EXPECT_EQ(far_end.status, 0);
  EXPECT_NE(far_end.out.find("\n.print ac vm(2) vp(2)\n"), std::string::npos) << far_end.out;
}

// A file CIRQ refuses is refused with its line and reason, in plain text.
TEST(CirqtoolOutput, RefusedInputNamesLineAndReason) {
  TempFolder folder;
  const std::string cqa = sound_solution();
  write_file(folder.path("BAD.CQA"), with_line(cqa, 2, "  0.000000000E+00" + line_of(cqa, 2).substr(17)));
  const ToolRun r = run_tool({"csv", folder.path("BAD.CQA"), "-o", "-"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "cirqtool: " + folder.path("BAD.CQA") + ": line 2: the zero-dB reference is not above 0\n");
}

// Output that standard output cannot take is a failure with a message, for the data of -o -
// and for texts alike; a wrong command line keeps its own status.
TEST(CirqtoolOutput, StandardOutputThatFailsIsAFailure) {
  TempFolder folder;
  write_file(folder.path("AMP.CQA"), sound_solution("100,10k,-5"));
  const std::vector<std::vector<std::string>> cases = {
      {"csv", folder.path("AMP.CQA"), "-o", "-"}, {"plot", folder.path("AMP.CQA"), "-o", "-"},
      {"check", folder.path("AMP.CQA")}, {"--help"}, {"--version"}};
  for (const auto& args : cases) {
    // A stream without a buffer is in a failed state from the start, so every write to it fails.
    // run_cirqtool is called directly because the test has to supply this stream itself.
    std::ostream closed(nullptr);  // takes nothing
    std::ostringstream err;
    EXPECT_EQ(run_cirqtool(args, closed, err), 1) << args[0];
    EXPECT_EQ(err.str(), "cirqtool: cannot write standard output\n") << args[0];
  }
  std::ostream closed(nullptr);
  std::ostringstream err;
  // The missing file name is found first, so the status stays 2 although standard output would
  // have failed as well.
  EXPECT_EQ(run_cirqtool({"csv"}, closed, err), 2);

  // The real program on a full device.
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full to write to";
  int status = 0;
  const std::string said =
      run_command("{ " + std::string(CIRQ_RUN_DIR) + "/cirqtool check " + folder.path("AMP.CQA") + " >/dev/full; }", status);
  EXPECT_EQ(status, 1);
  EXPECT_EQ(said, "cirqtool: cannot write standard output\n");
}

// The real program, as installed: version, a netlist on standard output, a wrong argument.
TEST(CirqtoolBinary, RunsFromTheRunFolder) {
  const std::string program = std::string(CIRQ_RUN_DIR) + "/cirqtool";
  int status = 0;
  EXPECT_TRUE(is_version_line(run_command(program + " --version", status)));
  EXPECT_EQ(status, 0);
  TempFolder folder;
  write_file(folder.path("AMP.CQI"), sound_circuit());
  // Standard error is dropped so that the text holds the netlist alone, without any warnings.
  const std::string netlist = run_command(program + " spice " + folder.path("AMP.CQI") + " -o - 2>/dev/null", status);
  EXPECT_EQ(status, 0);
  EXPECT_NE(netlist.find(".print ac vm(2) vp(2)\n.end\n"), std::string::npos) << netlist;
  run_command(program + " plot", status);
  EXPECT_EQ(status, 2);
}

}  // namespace

namespace {

// The manual page renders without a warning.
TEST(CirqtoolManual, RendersWithoutWarnings) {
  if (!program_available("man")) GTEST_SKIP() << "man is not installed (Debian package man-db)";
  int status = 0;
  const std::string warnings =
      run_command("MANWIDTH=80 man --warnings -l " + std::string(CIRQ_SOURCE_DIR) + "/tool/cirqtool.1 2>&1 >/dev/null", status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(warnings, "");
}

}  // namespace
