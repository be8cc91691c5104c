// The circuit listing: branch lines of every type and member, open markers, the summary header
// and the paged listing on the screen and the printer.
#include "circuit/circuit_listing.h"

#include <gtest/gtest.h>

#include "tests/support/circuit_bench.h"
#include "tests/support/output_test_support.h"

namespace {

// Appends a branch: the count is raised first, so the first call fills branch 1 and entry 0 stays
// unused. The default dep_ref of 1 makes the branch closed. open_count and max_node are not
// touched, so tests that need them set them.
void add(CircuitRecord& c, std::int16_t type, const char* name, int plus, int minus, float v1,
         float v2, int dep_ref = 1, const char* dep_name = "") {
  c.branch(++c.branch_count) = make_branch(type, name, plus, minus, v1, v2, dep_ref, dep_name);
}

// Right-aligns n. The number must fit in width, since the count of blanks would otherwise be
// negative.
std::string right(int n, int width) {
  std::string text = std::to_string(n);
  return std::string(width - static_cast<int>(text.size()), ' ') + text;
}

TEST(BranchLine, ClosedAndOpenResistor) {
  auto s = fresh_session();
  add(s->circuit, Resistor, "R1", 1, 2, 4700.0f, 0.0f);
  // The 43 columns are 27 up to the value, 10 for the value with its multiplier, 3 for the unit, a
  // blank and the 2-column marker.
  const std::string closed = "   1  R1          1    2     4.7000 kOhm   ";
  ASSERT_EQ(closed.size(), 43u);
  EXPECT_EQ(branch_line(s->circuit, s->config, 1), closed);
  // With one branch in the list, every value here must list as open: the negative ones, the
  // positive markers, 2 as the first number past the end, and 0. All give the same line, as a
  // resistor's line never prints the reference.
  for (int dep_ref : {-1, int{PENDING_REF}, -PENDING_REF, int{DELETED_REF}, -DELETED_REF, 2, 0}) {
    s->circuit.branch(1).dep_ref = static_cast<std::int16_t>(dep_ref);
    EXPECT_EQ(branch_line(s->circuit, s->config, 1), "*  1**R1      **  1 *  2 **  4.7000 kOhm **") << dep_ref;
  }
}

// Compares whole lines, so a shifted column fails as surely as a wrong value or unit.
TEST(BranchLine, EveryOrdinaryType) {
  // The columns before the first value of branch 1 named X from node 1 to node 2.
  const std::string closed = "   1  X           1    2   ";
  // The same 27 columns as closed, so the text after either prefix starts at the same place.
  const std::string open = "*  1**X       **  1 *  2 **";
  const struct {
    std::int16_t type;
    float v1, v2;
    // 1 is closed because the circuit holds one branch; -1, the pending marker and the negated
    // deleted marker are open. For G, F, E and H the magnitude is also printed in the line.
    int dep_ref;
    const char* dep_name;
    std::string line;
  } cases[] = {
      {Resistor, 4700.0f, 0.0f, 1, "", closed + "  4.7000 kOhm   "},
      {Capacitor, 1e-7f, 0.0f, 1, "", closed + "  100.00 nF     "},
      {Inductor, 1e-3f, 0.0f, 1, "", closed + "  1.0000 mH     "},
      {InductorWithQ, 0.01f, 50.0f, 1, "", closed + "  10.000 mH        50.000  Q     "},
      {CapacitorWithQ, 1e-9f, 100.0f, 1, "", closed + "  1.0000 nF        100.00  Q     "},
      {SeriesRL, 10.0f, 1e-3f, 1, "", closed + "  10.000  Ohm      1.0000 mH     "},
      {SeriesRC, 100.0f, 1e-6f, 1, "", closed + "  100.00  Ohm      1.0000 uF     "},
      {ParallelRC, 1000.0f, 2.2e-9f, 1, "", closed + "  1.0000 kOhm      2.2000 nF     "},
      {ParallelRL, 1000.0f, 0.5f, 1, "", closed + "  1.0000 kOhm      500.00 mH     "},
      {AcCurrentSource, 1e-3f, 0.0f, 1, "", closed + "  1.0000 mA     "},
      {AcCurrentSource, 1e-3f, -45.0f, 1, "", closed + "  1.0000 mA       -45.00 deg   "},
      {AcCurrentSource, 1e-3f, 45.0f, -1, "", open + "  1.0000 mA   **   45.00 deg **"},
      {DcCurrentSource, 2.0f, 0.0f, 1, "", closed + "  2.0000  A     "},
      {VoltageControlledSource, 0.01f, 0.0f, 1, "R1      ",
       closed + "  10.000 mS      Dep.Br.#  1, R1      "},
      {CurrentControlledSource, 50.0f, 0.0f, 1, "7       ",
       closed + "  50.000         Dep.Br.#  1, 7       "},
      {AcVoltageSource, 1.0f, 0.0f, 1, "", closed + "  1.0000  V     "},
      {AcVoltageSource, 0.5f, 90.0f, 1, "", closed + "  500.00 mV        90.00 deg   "},
      {DcVoltageSource, 5.0f, 0.0f, 1, "", closed + "  5.0000  V     "},
      {VoltageControlledVoltageSource, 10.0f, 0.0f, 1, "R1      ",
       closed + "  10.000         Dep.Br.#  1, R1      "},
      {CurrentControlledVoltageSource, 1000.0f, 0.0f, -1, "VS      ",
       open + "  1.0000 kOhm ** Dep.Br.#  1, VS      "},
      // A reference not yet resolved, and one whose branch was deleted.
      {VoltageControlledSource, 0.01f, 0.0f, PENDING_REF, "RB      ",
       open + "  10.000 mS   ** Dep.Br.#250, RB      "},
      {CurrentControlledSource, -2.0f, 0.0f, -DELETED_REF, "<none>  ",
       open + " -2.0000      ** Dep.Br.#255, <none>  "},
  };
  for (const auto& c : cases) {
    // A new session for each case keeps the branch at number 1, which both prefixes and the closed
    // reference 1 depend on.
    auto s = fresh_session();
    add(s->circuit, c.type, "X", 1, 2, c.v1, c.v2, c.dep_ref, c.dep_name);
    EXPECT_EQ(branch_line(s->circuit, s->config, 1), c.line) << "type " << c.type << ", dep_ref " << c.dep_ref;
  }
}

// The four macromodels as stored from their typed parameters.
std::unique_ptr<SessionRecord> macromodel_circuit() {
  auto s = fresh_session();
  CircuitRecord& c = s->circuit;
  // Transformer, nodes 1 2 3 4: 1 H primary, turns ratio 2, coupling 0.5.
  add(c, 1003, "T1", 1, 2, 0.75f, 1.0f);
  // The secondary inductance is 1 H / 2² = 0.25 H, and its uncoupled part is 0.25 * (1 - 0.5²) =
  // 0.1875 H. The primary's 0.75 H follows in the same way from 1 H.
  add(c, 1103, "T1", 4, 3, 0.1875f, 0.25f);
  // Coupling / turns ratio is 0.5 / 2 = 0.25, and the reference names the secondary, branch 2. The
  // next member has 0.5 * 2 = 1 and refers back to the primary, branch 1.
  add(c, 1213, "T1", 1, 2, 0.25f, 0.5f, 2);
  add(c, 1313, "T1", 4, 3, 1.0f, 2.0f, 1);
  // Line, nodes 5 6 7: 50 Ohm, velocity 0.66, 12 inch, 3 dB per 100 ft.
  add(c, 2015, "TL", 5, 7, 50.0f, 0.66f);
  add(c, 2115, "TL", 5, 6, 12.0f, 0.0f);
  add(c, 2215, "TL", 6, 7, 3.0f, 0.0f);
  // Transistor, base 8, emitter 0, collector 9: hfe 100, 1 MHz, 1 mA, hoe 10 uS.
  add(c, 3001, "Q1", 8, 0, 2700.0f, 100.0f);
  // The capacitance is 1 / (2 * pi * 1 MHz * 2700 Ohm), about 58.95 pF.
  add(c, 3102, "Q1", 8, 0, 5.895e-11f, 1e6f);
  // The collector source is controlled by branch 8, the base-emitter resistance.
  add(c, 3213, "Q1", 9, 0, -100.0f, 1e-3f, 8);
  add(c, 3301, "Q1", 9, 0, 1e5f, 1e-5f);
  // Op-amp, inputs 10 and 11, output 12, common 0: 100 dB, 10 Hz, 1 MOhm each input, 10 kOhm out.
  add(c, 4001, "U1", 10, 0, 1e6f, 100.0f);
  add(c, 4101, "U1", 11, 0, 1e6f, 10.0f);
  add(c, 4201, "U1", 12, 0, 1e4f, 0.0f);
  // 100 dB is a gain of 100000; divided by the 10 kOhm output resistance it gives 10 A/V. value2
  // is -1 / 10 Hz = -0.1. The two output sources refer to the input branches 12 and 13.
  add(c, 4312, "U1", 12, 0, 10.0f, -0.1f, 12);
  add(c, 4412, "U1", 12, 0, -10.0f, 0.1f, 13);
  return s;
}

TEST(BranchLine, EveryMacromodelMember) {
  auto s = macromodel_circuit();
  const std::vector<std::string> expected = {
      "   1  T1          1  Pdot    1.0000  Hy Primary",
      "   2  T1          4  Sec     250.00 mHy Secondary",
      "   3  T1          2  Pri     Coefficient of Coupling = 0.500",
      "   4  T1          3  Sdot    2.000  : 1  Pri:Sec turns Ratio",
      "   5  TL          5  In      50.000  Ohm Zo, 0.660 vel. prop.",
      "   6  TL          6  Out     12.000  Inch Length",
      "   7  TL          7  Com     3.0000  db Atten. per 100 ft",
      "   8  Q1          8  Base    100.00      hfe",
      "   9  Q1          0  Emit    1.0000 MHz  f-cutoff",
      "  10  Q1          9  Coll    1.0000 mAmp Ic",
      "  11  Q1                     10.000 umho Hoe",
      "  12  U1         10  In+    100.0 db open-loop Gain",
      "  13  U1         11  In-     10.000  Hz -3 db corner freq.",
      "  14  U1         12  Out     1.0000 MOhm  R-input  [each]",
      "  15  U1          0  Com     10.000 kOhm  R-output",
      "  16  U1         ",
  };
  for (int j = 1; j <= 16; ++j) EXPECT_EQ(branch_line(s->circuit, s->config, j), expected[j - 1]) << "branch " << j;

  // An open group carries the markers on every member line.
  for (int j = 12; j <= 16; ++j)
    s->circuit.branch(j).dep_ref = static_cast<std::int16_t>(-s->circuit.branch(j).dep_ref);
  // Only the signs were turned, so the node, label and value are those of the closed line and just
  // the gaps change to asterisks.
  EXPECT_EQ(branch_line(s->circuit, s->config, 12), "* 12**U1      ** 10 *In+    100.0 db open-loop Gain");
  EXPECT_EQ(branch_line(s->circuit, s->config, 16), "* 16**U1      ***");
  // Markers go by each member's own reference, so one member can be opened alone. Its line has no
  // node, and the three asterisks stand together before the blanks.
  s->circuit.branch(11).dep_ref = -1;
  EXPECT_EQ(branch_line(s->circuit, s->config, 11), "* 11**Q1      ***            10.000 umho Hoe");
}

// Covers the header with all its parts filled in: name, stamp, remark, solution node and the list
// of open branches.
TEST(SummaryHeader, NameStampNodeAndOpenBranches) {
  OutputRun r(Unit::Screen);
  CircuitRecord& c = r.s->circuit;
  for (int j = 1; j <= 8; ++j)
    add(c, Resistor, "R", j, j + 1, 1000.0f, 0.0f, j == 3 || j == 7 ? -1 : 1);
  // Set by hand to match branches 3 and 7, which were added with reference -1; the header shows
  // both the count and the branch numbers.
  c.open_count = 2;
  c.circuit_name = "FILTER";
  c.remarks = "Low-pass test";
  c.solution_node = 9;
  // Hour, minute, day, month, year, as the expected "14:30 on 25 Dec 1993" shows. The current time
  // in the header is not set here but comes with the OutputRun.
  c.circuit_stamp = TimeStamp{14, 30, 25, 12, 1993};
  write_summary_header(*r.s, r.sc.con, r.sys);
  EXPECT_EQ(r.screen_lines(), (std::vector<std::string>{
                                  " Circuit filename: FILTER,  Created at 14:30 on 25 Dec 1993",
                                  " Remarks: Low-pass test" + std::string(35, ' '),
                                  " Node of Solution =  9,  Current Time is  9:05 on  3 Mar 1994",
                                  "   2 Open Branches:   3   7   ",
                              }));
  // The empty line that closes the header is still owed to the next record.
  EXPECT_EQ(r.screen_records().back(), " ");
}

// Leaves name, remark and stamp at their defaults: the remark still fills its 48 columns and the
// solution node is the record's initial 1. Printed lines have a margin of five blanks, and the
// closing empty line is already out.
TEST(SummaryHeader, NoStampAndNothingOpenOnThePrinter) {
  OutputRun r(Unit::Printer);
  add(r.s->circuit, Resistor, "R1", 1, 0, 1000.0f, 0.0f);
  write_summary_header(*r.s, r.sc.con, r.sys);
  EXPECT_EQ(r.printed_lines(),
            (std::vector<std::string>{
                "     Circuit filename: ,  <No Time/Date>",
                "     Remarks: " + std::string(48, ' '),
                "     Node of Solution =  1,  Current Time is  9:05 on  3 Mar 1994",
                "     No Branches Open",
                "",
            }));
}

// Sixty resistors in a chain, one of them open.
void sixty_branches(SessionRecord& s) {
  // Branch j runs from node j to j + 1. Branch 50 is the open one, which puts it on the second
  // page, among rows 49 to 60.
  for (int j = 1; j <= 60; ++j)
    add(s.circuit, Resistor, ("R" + std::to_string(j)).c_str(), j, j + 1, 1000.0f, 0.0f,
        j == 50 ? -1 : 1);
  // The bookkeeping that add leaves alone; the header reads the count and the solution node from
  // here.
  s.circuit.open_count = 1;
  s.circuit.max_node = 61;
  s.circuit.solution_node = 61;
  s.circuit.circuit_name = "CHAIN";
}

// Builds the expected line on its own instead of calling branch_line, so that an error there
// cannot hide in both. It fits only the 1000 Ohm resistors of sixty_branches, since the value text
// is fixed.
std::string resistor_line(int j, bool open) {
  const std::string name = "R" + std::to_string(j);
  const std::string m = open ? "*" : " ";
  const std::string mm = m + m;
  return m + right(j, 3) + mm + name + std::string(8 - name.size(), ' ') + mm + right(j, 3) + " " +
         m + right(j + 1, 3) + " " + mm + "  1.0000 kOhm " + mm;
}

TEST(Listing, SixtyBranchesOnTheScreenInTwoPages) {
  OutputRun r(Unit::Screen);
  sixty_branches(*r.s);
  list_circuit(*r.s, r.sc.con, r.sys);
  // The escape codes for black background, cyan and bold, which precede the heading and each
  // closed row. The open row has the reset code instead, so it stands out on the screen.
  const std::string cyan = lit(R"( \e[40m\e[36m\e[1m)");
  const std::string heading =
      " " + cyan + " Br#  Descr.   +Node -Node " + std::string(13, ' ') + "Values";
  const std::string underline = "   ===  ========   ++   --    =============   =============";
  std::vector<std::string> expected = {
      lit(R"(\e[40m\e[36m\e[1m)") + "  Circuit filename: CHAIN,  <No Time/Date>",
      " Remarks: " + std::string(48, ' '),
      " Node of Solution = 61,  Current Time is  9:05 on  3 Mar 1994",
      "   1 Open Branches:  50   ",
      "",
      heading,
      underline,
  };
  auto rows = [&](int first, int last) {
    for (int j = first; j <= last; ++j) {
      // The leading blank and the colour come from the listing routine, not from branch_line, so
      // they are added here around the plain line.
      expected.push_back(" " + (j == 50 ? lit(R"( \e[0m)") : cyan) + resistor_line(j, j == 50));
    }
  };
  // The first page takes 48 rows under the five-line header, leaving rows 49 to 60 for the second.
  rows(1, 48);
  // On the screen the first page ends with just this colour line and goes straight on to the
  // continuation line; only the last page has a page number.
  expected.push_back(lit(R"(\e[36m\e[1m)"));
  expected.push_back(" CHAIN    continued from Page  1;  Time is  9:05 on  3 Mar 1994  ");
  expected.push_back(heading);
  expected.push_back(underline);
  // The twelve rows are followed directly by the closing lines, with no fill as on the printer.
  rows(49, 60);
  expected.push_back(lit(R"(\e[36m\e[1m)"));
  expected.push_back("");
  expected.push_back(std::string(58, ' ') + "Page  2 of  2");
  EXPECT_EQ(r.screen_lines(), expected);
}

TEST(Listing, PrintedLastPageIsFilledToTheFooterOfAFullPage) {
  OutputRun r(Unit::Printer);
  sixty_branches(*r.s);
  list_circuit(*r.s, r.sc.con, r.sys);
  const std::vector<std::string> lines = r.printed_lines();
  // Page 1: 3 top margin, 5 header, 2 + 2 heading, 48 rows, closing, empty, footer, 3 bottom.
  // Page 2: 3 top margin, continuation, 2 + 2 heading, 12 rows, 39 fill lines, closing, empty,
  // footer, 3 bottom: the footer where a full page of 51 rows would put it.
  ASSERT_EQ(lines.size(), 66u + 65u);
  // The footer is the last line before the three of the bottom margin: 66 - 3 - 1 = 62, counted
  // from 0.
  EXPECT_EQ(lines[62], std::string(58, ' ') + "Page  1 of  2");
  EXPECT_EQ(lines[66 + 3], "     CHAIN    continued from Page  1;  Time is  9:05 on  3 Mar 1994  ");
  EXPECT_EQ(lines[66 + 6], "      Br#  Descr.   +Node -Node              Values");
  // Three margin lines, the continuation line and four heading lines come first, so row 49 has
  // index 8 on its page and row 60 has 8 + 11 = 19.
  EXPECT_EQ(lines[66 + 8], "     " + resistor_line(49, false));
  EXPECT_EQ(lines[66 + 19], "     " + resistor_line(60, false));
  // 41 empty lines: 51 - 12 = 39 of fill, then the closing and the empty line. They put the footer
  // at index 61 of the page.
  for (int k = 66 + 20; k < 66 + 61; ++k) EXPECT_EQ(lines[k], "") << "line " << k;
  EXPECT_EQ(lines[66 + 61], std::string(58, ' ') + "Page  2 of  2");
  // The banner and its erasure are all the screen shows.
  EXPECT_EQ(r.screen_records(),
            (Records{lit(R"(             \e[44m\e[5m PRINTING \e[0m\e[37m\e[1m)"),
                     "+" + std::string(30, ' ')}));
}

}  // namespace
