// Circuit files: the layout byte for byte, round trips of every branch type, and damaged files
// refused with the circuit in memory untouched.
#include "files/circuit_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <numbers>

#include "common/utf8_text.h"
#include "tests/session_fixture.h"

namespace {

// The fields take 6, 8, 4, 3, 15, 15 and 5 columns, 56 in all, and CR LF makes 58 bytes. So the
// type code starts in column 1, the name in 7, the nodes in 15 and 19, the values in 22 and 37,
// and the reference in 52. The tests overwrite fields at these columns. A name of more than 8
// bytes would push the later fields to the right.
std::string branch_line(int type, const char* name, int plus, int minus, double v1, double v2, int ref) {
  char buf[80];
  std::snprintf(buf, sizeof buf, "%6d%-8s%4d%3d%15.7E%15.7E%5d\r\n", type, name, plus, minus, v1, v2, ref);
  return buf;
}

// Six numbers of 6 columns fill columns 1 to 36, the remarks follow in columns 37 to 84, and CR LF
// brings the line to 86 bytes. The remarks must not exceed 48 bytes, because the count of padding
// blanks is unsigned and would wrap round.
std::string header_line(int count, int hour, int minute, int day, int month, int year, const std::string& remarks) {
  char buf[40];
  std::snprintf(buf, sizeof buf, "%6d%6d%6d%6d%6d%6d", count, hour, minute, day, month, year);
  return buf + remarks + std::string(48 - remarks.size(), ' ') + "\r\n";
}

// Leaves dep_nomenclature as a new Branch has it. The file has no column for that name, so
// comparisons with a circuit that was read must not expect it to match.
Branch make(std::int16_t type, const char* name, std::int16_t plus, std::int16_t minus, float v1, float v2,
            std::int16_t ref) {
  Branch b;
  b.type_code = type;
  b.nomenclature = name;
  b.plus_node = plus;
  b.minus_node = minus;
  b.value1 = v1;
  b.value2 = v2;
  b.dep_ref = ref;
  return b;
}

// The count is raised before it is used as the index, so the first branch added to an empty
// circuit is branch 1, as in the files.
void add(CircuitRecord& c, const Branch& b) { c.branch(++c.branch_count) = b; }

// Every base type, dependent branches resolved, pending, open and with their controlling branch
// deleted, and each macromodel as the editor lays it down (one of them switched open).
CircuitRecord every_kind_of_branch() {
  // The order of the calls matters: references are branch numbers, and t, q and u below must equal
  // the number of the first member of their macromodel. A branch inserted above them shifts these
  // numbers, and it also changes the 32 branches and the branch 14 that the round trip counts on.
  CircuitRecord c;
  c.remarks = "Every branch type and macromodel, 48 columns ..";
  c.circuit_stamp = TimeStamp{14, 30, 25, 12, 1993};
  add(c, make(1, "RIN", 1, 0, 1000.0f, 0.0f, 1));
  add(c, make(2, "C1", 1, 2, 4.7e-9f, 0.0f, 1));
  add(c, make(3, "L1", 2, 0, 1.2345678e-3f, 0.0f, -1));
  add(c, make(4, "LQ", 2, 3, 1e-3f, 50.0f, 1));
  add(c, make(5, "CQ", 3, 0, 1e-6f, 123.45678f, 1));
  add(c, make(6, "SRL", 3, 4, 10.0f, 1e-3f, 1));
  add(c, make(7, "SRC", 4, 0, 3.3e3f, 1e-9f, 1));
  add(c, make(8, "PRC", 4, 5, 47.0f, 2.2e-12f, 1));
  add(c, make(9, "PRL", 5, 0, 1e6f, 0.1f, 1));
  add(c, make(10, "IAC", 0, 1, 1e-3f, -90.0f, 1));
  add(c, make(11, "IDC", 0, 2, 2.5e-3f, 0.0f, 1));
  add(c, make(12, "GM", 5, 0, 0.02f, 0.0f, 2));
  add(c, make(13, "FI", 6, 0, -5.0f, 0.0f, PENDING_REF));
  // A deleted controlling branch is stored as a negative reference, whereas a pending one is
  // positive. The parser refuses the opposite sign of either.
  add(c, make(13, "FX", 6, 5, 2.0f, 0.0f, -DELETED_REF));
  // One third has no finite decimal form, so this value shows what the 8 written digits keep. The
  // reference -7 still names branch 7, and its sign marks the branch open.
  add(c, make(12, "GOPEN", 6, 1, 1.0f / 3.0f, 0.0f, -7));
  // Transformer, primary 1 H, turns ratio 2, coupling 0.5.
  const std::int16_t t = 16;
  // With 1 H, ratio 2 and coupling 0.5 the secondary has 1 / 2² = 0.25 H. The factor 1 - 0.5² =
  // 0.75 gives 0.75 and 0.1875 in value 1, with the full inductances in value 2. The dependent
  // members carry 0.5 / 2 = 0.25 and 0.5 × 2 = 1, and each refers to the inductor of the other
  // winding, branch 17 or 16.
  add(c, make(1003, "TR1", 1, 2, 0.75f, 1.0f, 1));
  add(c, make(1103, "TR1", 4, 3, 0.1875f, 0.25f, 1));
  add(c, make(1213, "TR1", 1, 2, 0.25f, 0.5f, t + 1));
  add(c, make(1313, "TR1", 4, 3, 1.0f, 2.0f, t));
  // Transmission line, switched open as a whole.
  add(c, make(2015, "COAX", 2, 0, 50.0f, 0.66f, -1));
  add(c, make(2115, "COAX", 2, 7, 39.37f, 0.0f, -1));
  add(c, make(2215, "COAX", 7, 0, 1.5f, 0.0f, -1));
  // Transistor, hfe 100, f-cutoff 1 MHz, Ic 1 mA, hoe 10 uS.
  const std::int16_t q = 23;
  // The input resistance is 100 × 27 mV / 1 mA = 2700 Ohm. The capacitor below follows from it as
  // 1 / (2π × 1 MHz × 2700 Ohm), about 59 pF, and 10 uS becomes 100 kOhm. The dependent member is
  // controlled by this resistor, branch 23.
  add(c, make(3001, "Q1", 8, 0, 2700.0f, 100.0f, 1));
  add(c, make(3102, "Q1", 8, 0, static_cast<float>(1.0 / (1e6 * 2 * std::numbers::pi * 2700.0)), 1e6f, 1));
  add(c, make(3213, "Q1", 9, 0, -100.0f, 1e-3f, q));
  add(c, make(3301, "Q1", 9, 0, 1e5f, 1e-5f, 1));
  // Op-amp, 100 dB, corner 10 Hz, 1 MOhm inputs, 10 kOhm output.
  const std::int16_t u = 27;
  // The gain of 100 dB is a factor of 100000, made up of 10 A/V into the 10 kOhm output. The two
  // dependent members have opposite signs and are controlled by the two input resistors, branches
  // 27 and 28.
  add(c, make(4001, "U1", 10, 0, 1e6f, 100.0f, 1));
  add(c, make(4101, "U1", 11, 0, 1e6f, 10.0f, 1));
  add(c, make(4201, "U1", 12, 0, 1e4f, 0.0f, 1));
  add(c, make(4312, "U1", 12, 0, 10.0f, -0.1f, u));
  add(c, make(4412, "U1", 12, 0, -10.0f, 0.1f, u + 1));
  // Puts the edges of the layout in one line: a name that fills its 8 columns, the highest node
  // number 56 and a very small value.
  add(c, make(1, "ABCDEFGH", 56, 12, 1e-30f, 0.0f, 1));
  return c;
}

// Agreement to 8 significant digits: within one unit of the eighth digit.
void expect_8_digits(float expected, float actual, const std::string& what) {
  // Zero has no leading digit, and its logarithm would make the unit below useless, so it must
  // come back exactly.
  if (expected == 0.0f) {
    EXPECT_EQ(actual, 0.0f) << what;
    return;
  }
  // For 1000 the logarithm is 3 and the unit 10^(3-7) = 0.0001, a little more than the spacing of
  // floats there. For 0.66 the unit is 1e-8, less than that spacing, so only the identical float
  // passes.
  const double unit = std::pow(10.0, std::floor(std::log10(std::fabs(expected))) - 7);
  EXPECT_NEAR(actual, expected, unit) << what;
}

void expect_same_branches(const CircuitRecord& expected, const CircuitRecord& actual) {
  // Ends this helper before the loop when the counts differ, but the calling test goes on.
  ASSERT_EQ(actual.branch_count, expected.branch_count);
  for (int j = 1; j <= expected.branch_count; ++j) {
    const Branch& e = expected.branch(j);
    const Branch& a = actual.branch(j);
    const std::string at = "branch " + std::to_string(j);
    EXPECT_EQ(a.type_code, e.type_code) << at;
    EXPECT_EQ(a.nomenclature, e.nomenclature) << at;
    EXPECT_EQ(a.plus_node, e.plus_node) << at;
    EXPECT_EQ(a.minus_node, e.minus_node) << at;
    EXPECT_EQ(a.dep_ref, e.dep_ref) << at;
    expect_8_digits(e.value1, a.value1, at + " value 1");
    expect_8_digits(e.value2, a.value2, at + " value 2");
  }
}

// Every stored field, the derived bookkeeping included.
void expect_same_circuit(const CircuitRecord& expected, const CircuitRecord& actual) {
  // Values are compared exactly here, not to 8 digits, because the circuit must be the same in
  // memory. The loop runs to MAX_BRANCHES rather than branch_count, so that something left behind
  // in an unused branch is noticed too.
  EXPECT_EQ(actual.branch_count, expected.branch_count);
  EXPECT_EQ(actual.max_node, expected.max_node);
  EXPECT_EQ(actual.solution_node, expected.solution_node);
  EXPECT_EQ(actual.open_count, expected.open_count);
  EXPECT_EQ(actual.circuit_name, expected.circuit_name);
  EXPECT_EQ(actual.remarks, expected.remarks);
  EXPECT_EQ(actual.circuit_stamp.hour, expected.circuit_stamp.hour);
  EXPECT_EQ(actual.circuit_stamp.year, expected.circuit_stamp.year);
  for (int j = 1; j <= MAX_BRANCHES; ++j) {
    const Branch& e = expected.branch(j);
    const Branch& a = actual.branch(j);
    EXPECT_TRUE(a.type_code == e.type_code && a.nomenclature == e.nomenclature && a.plus_node == e.plus_node &&
                a.minus_node == e.minus_node && a.value1 == e.value1 && a.value2 == e.value2 &&
                a.dep_ref == e.dep_ref && a.dep_nomenclature == e.dep_nomenclature)
        << "branch " << j;
  }
}

// With a second word present the file-name dialogue takes the name from here and asks nothing, so
// the console needs no scripted answer for it. The dialogue keeps the first 8 characters and
// upper-cases the letters.
void name_on_command_line(SessionRecord& s, const char* name) {
  s.command.secondWordPresent = true;
  s.command.argumentText = name;
}

// Declared ahead of its definition because the fixture below already calls it.
std::string joined(const std::vector<std::string>& lines);

class CircuitFileTest : public SessionTest {
 protected:
  // The lines written as STEM.CQI and read into s as rea reads them; what was said.
  Records read_as_rea(SessionRecord& s, const std::string& stem,
                      const std::vector<std::string>& lines) {
    // The stem must be given in capitals: the dialogue upper-cases the name before opening the
    // file, and a file system that tells case apart would not find a small-letter one.
    write_file(stem + ".CQI", joined(lines));
    ScriptedConsole sc;
    name_on_command_line(s, stem.c_str());
    read_circuit_file(s, sc.con, platform);
    return sc.records();
  }
};

// The expected text is spelled out by hand instead of being built with branch_line and
// header_line, so that an error shared by those helpers and the writer cannot hide.
TEST(CircuitFileLayout, GoldenLines) {
  CircuitRecord c;
  c.remarks = "Two-stage filter";
  c.circuit_stamp = TimeStamp{9, 5, 3, 3, 1994};
  add(c, make(1, "R1", 1, 0, 1000.0f, 0.0f, 1));
  add(c, make(2, "C1", 12, 3, -4.7e-9f, 0.0f, -1));
  add(c, make(12, "GM", 3, 0, 0.02f, 0.0f, -255));
  const std::string expected =
      "     3     9     5     3     3  1994Two-stage filter                                \r\n"
      "     1R1         1  0  1.0000000E+03  0.0000000E+00    1\r\n"
      "     2C1        12  3 -4.7000000E-09  0.0000000E+00   -1\r\n"
      "    12GM         3  0  2.0000000E-02  0.0000000E+00 -255\r\n";
  EXPECT_EQ(format_circuit_file(c), expected);
}

TEST(CircuitFileLayout, NoBranchesIsAHeaderAlone) {
  CircuitRecord c;
  EXPECT_EQ(format_circuit_file(c), "     0     0     0     0     0     0" + std::string(48, ' ') + "\r\n");
}

TEST_F(CircuitFileTest, RoundTripOfEveryBranchType) {
  auto writer = fresh_session();
  writer->circuit = every_kind_of_branch();
  // Stands for a circuit that already has a name. The name on the command line must win over it,
  // without the question whether to use the existing one.
  writer->circuit.circuit_name = "INMEMORY";
  ScriptedConsole w;
  name_on_command_line(*writer, "allkinds");
  write_circuit_file(*writer, w.con, platform);
  EXPECT_TRUE(w.records().empty());  // wri writes no message
  EXPECT_EQ(writer->circuit.circuit_name, FixedText<8>("ALLKINDS"));  // named after its file
  const std::string written = file("ALLKINDS.CQI");
  // A header of 86 bytes and 32 branch lines of 58 bytes, 1942 in all.
  EXPECT_EQ(written.size(), 86u + 32u * 58u);

  // The file layer gives back every field as it was written.
  CircuitRecord parsed;
  // Parsing the text directly leaves out the check pass of rea, so the references can be compared
  // as they stand in the file.
  const auto error = parse_circuit_file(written, parsed);
  ASSERT_FALSE(error.has_value()) << error->line << ": " << error->reason;
  expect_same_branches(every_kind_of_branch(), parsed);

  // rea takes it in and names the circuit after its file; the check pass that follows may
  // still open what it finds inconsistent, so the open state is left to it.
  auto reader = fresh_session();
  reader->circuit.circuit_name = "PREVIOUS";
  ScriptedConsole r;
  name_on_command_line(*reader, "Allkinds");
  read_circuit_file(*reader, r.con, platform);
  ASSERT_FALSE(r.records().empty());
  // Only the first message is fixed; the check pass may add others after it.
  EXPECT_EQ(r.records().front(), lit(R"( \e[36m New Circuit  read in, displaces old one...)"));
  CircuitRecord c = reader->circuit;
  // Takes the references out of the comparison by replacing them with those of the file, as the
  // check pass may have changed their sign. The copy c is changed, not the session.
  for (int j = 1; j <= c.branch_count; ++j) c.branch(j).dep_ref = parsed.branch(j).dep_ref;
  expect_same_branches(every_kind_of_branch(), c);
  EXPECT_EQ(c.remarks, every_kind_of_branch().remarks);
  EXPECT_EQ(c.circuit_stamp.hour, 14);
  EXPECT_EQ(c.circuit_stamp.minute, 30);
  EXPECT_EQ(c.circuit_stamp.day, 25);
  EXPECT_EQ(c.circuit_stamp.month, 12);
  EXPECT_EQ(c.circuit_stamp.year, 1993);
  EXPECT_EQ(c.circuit_name, FixedText<8>("ALLKINDS"));
  EXPECT_EQ(parsed.branch(14).dep_nomenclature, FixedText<8>("<none>"));

  // What was read is written again byte for byte.
  auto rewriter = fresh_session();
  // Starts from the parsed circuit and not from the one rea left, because a branch opened by the
  // check pass would be written with another sign and the bytes would differ.
  rewriter->circuit = parsed;
  ScriptedConsole again;
  name_on_command_line(*rewriter, "again");
  write_circuit_file(*rewriter, again.con, platform);
  EXPECT_EQ(file("AGAIN.CQI"), written);
}

TEST_F(CircuitFileTest, TwoHundredBranchesWriteTwoHundredAndOneLines) {
  auto s = fresh_session();
  // The remainder keeps the plus node within 1 to 56: branch 55 gets node 56 and branch 56 gets
  // node 1 again.
  for (int j = 1; j <= 200; ++j) add(s->circuit, make(1, "R", static_cast<std::int16_t>(j % 56 + 1), 0, 1.0f * j, 0.0f, 1));
  ScriptedConsole sc;
  name_on_command_line(*s, "big");
  write_circuit_file(*s, sc.con, platform);
  const std::string written = file("BIG.CQI");
  std::size_t lines = 0;
  // Steps over both bytes of the line end just found, so that each is counted once.
  for (std::size_t i = 0; (i = written.find("\r\n", i)) != std::string::npos; i += 2) ++lines;
  EXPECT_EQ(lines, 201u);
  EXPECT_EQ(written.size(), 86u + 200u * 58u);
  // The header has 84 columns, so its CR stands at index 84 and its LF at 85, counted from 0.
  EXPECT_EQ(written.find('\n'), 85u);  // every line ends in CR LF, none in LF alone
  EXPECT_EQ(std::count(written.begin(), written.end(), '\n'), std::count(written.begin(), written.end(), '\r'));

  auto back = fresh_session();
  ScriptedConsole r;
  name_on_command_line(*back, "big");
  read_circuit_file(*back, r.con, platform);
  expect_same_branches(s->circuit, back->circuit);
}

// A small valid file: a resistor, a dependent source, a transformer and a series R-L.
std::vector<std::string> valid_lines() {
  // Element 0 is the header, and element k is both branch k and line k + 1 of the file. The
  // transformer takes branches 3 to 6, so its dependent members refer to 4 and 3. The changes in
  // the tables below rely on these positions, and a line added or moved here changes the line
  // numbers they expect.
  return {header_line(7, 14, 30, 25, 12, 1993, "damaged files"),
          branch_line(1, "RIN", 1, 0, 1000.0, 0.0, 1),
          branch_line(12, "GM", 2, 0, 0.01, 0.0, 1),
          branch_line(1003, "T1", 1, 2, 0.75, 1.0, 1),
          branch_line(1103, "T1", 4, 3, 0.1875, 0.25, 1),
          branch_line(1213, "T1", 1, 2, 0.25, 0.5, 4),
          branch_line(1313, "T1", 4, 3, 1.0, 2.0, 3),
          branch_line(6, "RL", 3, 0, 10.0, 1e-3, 1)};
}

std::string joined(const std::vector<std::string>& lines) {
  std::string out;
  for (const auto& l : lines) out += l;
  return out;
}

// Replaces columns first..last (1-based) of the line.
void put(std::string& line, std::size_t first, std::string_view text) { line.replace(first - 1, text.size(), text); }

TEST_F(CircuitFileTest, ValidVariantsAreRead) {
  const struct {
    const char* what;
    // Receives its own copy of the valid lines, so that cases do not add up. It may alter, remove
    // or append lines, but the result must still hold 7 branches.
    std::function<void(std::vector<std::string>&)> change;
  } cases[] = {
      {"as written", [](auto&) {}},
      {"line feeds alone", [](auto& l) { for (auto& x : l) x.erase(x.size() - 2, 1); }},
      {"no line end after the last line", [](auto& l) { l.back().resize(l.back().size() - 2); }},
      {"pending reference", [](auto& l) { put(l[2], 52, "  250"); }},
      {"deleted reference", [](auto& l) { put(l[2], 52, " -255"); }},
      {"open dependent branch", [](auto& l) { put(l[2], 52, " -204"); }},
      {"open transformer", [](auto& l) { put(l[3], 52, "   -1"); put(l[4], 52, "   -1"); put(l[5], 52, "   -4"); put(l[6], 52, "   -3"); }},
      {"small letters, plus signs, no padding digits", [](auto& l) { put(l[1], 22, "        +1.5e3 "); put(l[1], 15, "  +1"); }},
      {"node 56", [](auto& l) { put(l[7], 15, "  56"); }},
      {"every printable character", [](auto& l) { put(l[0], 37, "~ !\"#$%&'()*+,-./09:;<=>?@AZ[\\]^_`az{|}\xa0\xff"); put(l[1], 7, "\xc3\xa9~{}"); }},
  };
  for (const auto& c : cases) {
    std::vector<std::string> lines = valid_lines();
    c.change(lines);
    CircuitRecord read;
    const auto error = parse_circuit_file(joined(lines), read);
    // The text after the expectation is evaluated only when it fails, which is when error holds a
    // value to read.
    EXPECT_FALSE(error.has_value()) << c.what << ": line " << error->line << ": " << error->reason;
    EXPECT_EQ(read.branch_count, 7) << c.what;
  }
}

TEST_F(CircuitFileTest, DamagedFilesAreRefusedAndTheCircuitKept) {
  const struct {
    const char* what;
    std::function<void(std::vector<std::string>&)> change;
    // The line the message must name. A count of 8 over 7 branches gives 9, the line that is not
    // there. A group cut short by the end of the file gives 4, where the group starts, while one
    // broken by a wrong member gives the line of that member.
    int line;
  } cases[] = {
      {"short header", [](auto& l) { l[0].erase(83, 1); }, 1},
      {"long header", [](auto& l) { l[0].insert(84, " "); }, 1},
      {"letter in the count", [](auto& l) { put(l[0], 1, "    7x"); }, 1},
      {"blank count", [](auto& l) { put(l[0], 1, "      "); }, 1},
      {"count above 204", [](auto& l) { put(l[0], 1, "   205"); }, 1},
      {"negative count", [](auto& l) { put(l[0], 1, "    -1"); }, 1},
      {"letters in the stamp", [](auto& l) { put(l[0], 31, " 19x3 "); }, 1},
      {"stamp beyond 16 bits", [](auto& l) { put(l[0], 7, "999999"); }, 1},
      {"a branch missing", [](auto& l) { put(l[0], 1, "     8"); }, 9},
      {"a line too many", [](auto& l) { l.push_back(branch_line(1, "EXTRA", 1, 0, 1.0, 0.0, 1)); }, 9},
      {"an empty line after the last", [](auto& l) { l.push_back("\r\n"); }, 9},
      {"short branch line", [](auto& l) { l[1].erase(55, 1); }, 2},
      {"long branch line", [](auto& l) { l[1].insert(56, "1"); }, 2},
      {"letter in a node", [](auto& l) { put(l[1], 15, "   A"); }, 2},
      {"node 57", [](auto& l) { put(l[1], 15, "  57"); }, 2},
      {"negative node", [](auto& l) { put(l[1], 19, " -1"); }, 2},
      {"type code 0", [](auto& l) { put(l[1], 1, "     0"); }, 2},
      {"type code 14 as such", [](auto& l) { put(l[1], 1, "    14"); }, 2},
      {"type code of no member", [](auto& l) { put(l[1], 1, "  1014"); }, 2},
      {"member without its group", [](auto& l) { put(l[1], 1, "  1103"); }, 2},
      {"group out of order", [](auto& l) { std::swap(l[3], l[4]); }, 4},
      {"group incomplete at the end", [](auto& l) { l.erase(l.begin() + 6, l.end()); put(l[0], 1, "     5"); }, 4},
      {"group interrupted", [](auto& l) { l[5] = branch_line(1, "T1", 1, 2, 1.0, 0.0, 1); }, 6},
      {"group of two names", [](auto& l) { put(l[5], 7, "T2      "); }, 6},
      {"group refers elsewhere", [](auto& l) { put(l[5], 52, "    5"); }, 6},
      {"group half open", [](auto& l) { put(l[4], 52, "   -1"); }, 5},
      {"resistor reference 0", [](auto& l) { put(l[1], 52, "    0"); }, 2},
      {"resistor reference 2", [](auto& l) { put(l[1], 52, "    2"); }, 2},
      {"dependent reference 0", [](auto& l) { put(l[2], 52, "    0"); }, 3},
      {"dependent reference 205", [](auto& l) { put(l[2], 52, "  205"); }, 3},
      {"dependent reference 251", [](auto& l) { put(l[2], 52, "  251"); }, 3},
      {"dependent reference -250", [](auto& l) { put(l[2], 52, " -250"); }, 3},
      {"dependent reference 255", [](auto& l) { put(l[2], 52, "  255"); }, 3},
      {"infinite value", [](auto& l) { put(l[1], 22, "            inf"); }, 2},
      {"not a number", [](auto& l) { put(l[1], 37, "            nan"); }, 2},
      {"asterisks", [](auto& l) { put(l[1], 22, "***************"); }, 2},
      {"beyond a 32-bit real", [](auto& l) { put(l[1], 22, "  1.0000000E+39"); }, 2},
      {"letters in a value", [](auto& l) { put(l[1], 22, "  1.0000000E+0A"); }, 2},
      {"suffix letter in a value", [](auto& l) { put(l[1], 22, "           4.7k"); }, 2},
      {"series R-L without inductance", [](auto& l) { put(l[7], 37, "  0.0000000E+00"); }, 8},
      {"empty file", [](auto& l) { l.clear(); }, 1},
      // Text that would act on the terminal when listed.
      {"escape in the remarks", [](auto& l) { put(l[0], 40, "\x1b[2J"); }, 1},
      {"tab in the remarks", [](auto& l) { put(l[0], 84, "\t"); }, 1},
      {"delete in the remarks", [](auto& l) { put(l[0], 37, "\x7f"); }, 1},
      {"single-byte control sequence in a name", [](auto& l) { put(l[2], 7, "\x9b"); }, 3},
      {"C1 control in a name", [](auto& l) { put(l[3], 14, "\x80"); }, 4},
      {"NUL in a name", [](auto& l) { l[1][7] = '\0'; }, 2},
      {"bell in a name", [](auto& l) { put(l[1], 8, "\a"); }, 2},
  };
  for (const auto& c : cases) {
    std::vector<std::string> lines = valid_lines();
    c.change(lines);
    write_file("BAD.CQI", joined(lines));

    auto s = fresh_session();
    s->circuit = every_kind_of_branch();
    s->circuit.circuit_name = "OLD";
    // The circuit has a branch at node 56, so 12 is not what a recount would give. Bookkeeping
    // worked out anew after a refusal would show up in the comparison.
    s->circuit.max_node = 12;
    s->circuit.solution_node = 3;
    s->change.circuitPending = PendingState::Current;
    // Copied after the name and the bookkeeping are set and before the read, so it is the exact
    // state that a refusal must leave.
    const CircuitRecord before = s->circuit;
    ScriptedConsole sc;
    name_on_command_line(*s, "bad");
    read_circuit_file(*s, sc.con, platform);

    const Records reply = sc.records();
    // The messages are indexed below, so a wrong number of them ends the test here, the remaining
    // cases included.
    ASSERT_EQ(reply.size(), 2u) << c.what;
    const std::string start = lit(R"( \e[31m Circuit file "BAD.CQI" not read, line )") + std::to_string(c.line) + ": ";
    EXPECT_EQ(reply[0].substr(0, start.size()), start) << c.what << ": " << reply[0];
    // Something must follow the line number. The wording of the reason is left open here and is
    // fixed for two cases in RefusalSaysWhatIsWrong.
    EXPECT_GT(reply[0].size(), start.size()) << c.what;
    EXPECT_EQ(reply[1], "   Disk Operation cancelled") << c.what;
    expect_same_circuit(before, s->circuit);
    EXPECT_EQ(s->change.circuitPending, PendingState::Current) << c.what;  // no check pass ran
  }
}

TEST_F(CircuitFileTest, VoltageSourcesRoundTripAndUnknownCodesAreRefused) {
  // The voltage sources take codes 22 to 25, which no earlier file holds.
  const std::string content = header_line(6, 9, 5, 1, 2, 2026, "voltage sources") +
                              branch_line(22, "VIN", 1, 0, 1.0, 45.0, 1) +
                              branch_line(23, "VDC", 2, 0, 0.0, 0.0, -1) +
                              branch_line(1, "R1", 1, 2, 1000.0, 0.0, 1) +
                              branch_line(24, "E1", 3, 0, 10.0, 0.0, 3) +
                              branch_line(25, "H1", 4, 0, 50.0, 0.0, PENDING_REF) +
                              branch_line(13, "F1", 4, 0, 2.0, 0.0, 1);
  CircuitRecord parsed;
  const auto error = parse_circuit_file(content, parsed);
  ASSERT_FALSE(error.has_value()) << error->line << ": " << error->reason;
  EXPECT_EQ(parsed.branch(1).type_code, AcVoltageSource);
  EXPECT_EQ(parsed.branch(5).dep_ref, PENDING_REF);
  // Byte for byte the same text, which also shows that the helpers above build lines exactly as
  // the writer does.
  EXPECT_EQ(format_circuit_file(parsed), content);
  for (const char* code : {"    18", "    19", "    20", "    21", "    26"}) {
    std::string damaged = content;
    put(damaged, 86 + 1, code);
    CircuitRecord c;
    const auto refused = parse_circuit_file(damaged, c);
    ASSERT_TRUE(refused.has_value()) << code;
    EXPECT_EQ(refused->line, 2) << code;
  }
  // An independent source names no controlling branch.
  std::string damaged = content;
  put(damaged, 86 + 52, "    3");
  CircuitRecord c;
  EXPECT_TRUE(parse_circuit_file(damaged, c).has_value());
}

// G1 is closed on H2 when the pass reaches it; H2 is then opened (a current source cannot
// control it), and G1 with it. Written back, both are open in the file: read again, they list
// the same names of their controlling branches.
TEST_F(CircuitFileTest, ADependentBranchOpenedThroughItsControllerReadsBackAlike) {
  // G1 refers to branch 2, which is H2, and H2 to branch 3, the current source I3. The dependent
  // branch stands before its controller, so it has been passed by the time H2 is opened.
  write_file("CHAIN.CQI", header_line(3, 9, 5, 3, 3, 1994, "") + branch_line(12, "G1", 1, 0, 1e-3, 0.0, 2) +
                              branch_line(25, "H2", 2, 0, 1.0, 0.0, 3) + branch_line(10, "I3", 1, 0, 1.0, 0.0, 1));
  const auto read = [&] {
    auto s = fresh_session();
    ScriptedConsole sc;
    name_on_command_line(*s, "chain");
    read_circuit_file(*s, sc.con, platform);
    return s;
  };
  const auto first = read();
  // The sign marks G1 open, while the number keeps its controlling branch, so the name H2 can
  // still be found.
  EXPECT_EQ(first->circuit.branch(1).dep_ref, -2);
  EXPECT_EQ(first->circuit.branch(1).dep_nomenclature, FixedText<8>("H2"));
  EXPECT_EQ(first->circuit.branch(2).dep_nomenclature, FixedText<8>("I3"));
  // The file is already there, so the dialogue asks before it replaces it. Without this answer the
  // write would be cancelled and the old file read again.
  ScriptedConsole w("y\n");  // over-write
  name_on_command_line(*first, "chain");
  write_circuit_file(*first, w.con, platform);
  ASSERT_NE(file("CHAIN.CQI").find("    12G1         1  0  1.0000000E-03  0.0000000E+00   -2"), std::string::npos);
  // The second read starts from references that are already negative and must end in the same
  // circuit, names of the controlling branches included.
  expect_same_circuit(first->circuit, read()->circuit);
}

// A typed tab or escape in a remark or a name is written as a blank: the file reads back.
TEST_F(CircuitFileTest, ControlCharactersAreWrittenAsBlanks) {
  CircuitRecord c = every_kind_of_branch();
  c.remarks = "tab\there, \x1b[2J and \x9b too";
  c.branch(1).nomenclature = "R\x1b\x7f";
  const std::string text = format_circuit_file(c);
  // The remarks follow the 36 columns of numbers. Each control character becomes one blank, so the
  // text keeps its length of 24 and 24 blanks fill the field.
  EXPECT_EQ(text.substr(36, 48), "tab here,  [2J and   too" + std::string(24, ' '));
  EXPECT_EQ(text.substr(86 + 6, 8), "R       ");
  CircuitRecord read;
  const auto error = parse_circuit_file(text, read);
  EXPECT_FALSE(error.has_value()) << error->reason;
}

// Typed UTF-8 is text: a remark and a name of other scripts are written as typed and read back
// unchanged, a name cut to its 8 bytes keeps no half of a character, and the listing keeps its
// columns in line.
TEST_F(CircuitFileTest, Utf8TextIsWrittenAndReadBackUnchanged) {
  // The literals are split before the letter d because a hexadecimal escape takes in every
  // hexadecimal digit that follows it. The remark is 16 bytes long but has only 9 characters, and
  // the file pads it by bytes.
  const std::string remark =
      "\xC5\x81\xC3\xB3"
      "d\xC5\xBA \xE2\x80\x93 5\xE2\x82\xAC";  // Łódź – 5€
  // Exactly 8 bytes for 5 characters: it fills the field of the file without being cut, yet needs
  // three more blanks than a plain name to line up in the listing.
  const std::string name =
      "R\xC5\x81\xC3\xB3"
      "d\xC5\xBA";  // RŁódź
  run("new\nR1,1,0,1k\n" + name + ",1,2,1k\nC1,2,0,1n\n\nrem " + remark +
      "\nnam ABCDEFG\xC3\xA9\n" + "wri lodz\nnew\n\nrea lodz\nlis\nexi\n");
  const std::string text = file("LODZ.CQI");
  // An empty text would make the substr below throw, so the test stops here if the file was not
  // written.
  ASSERT_NE(text, "");
  EXPECT_EQ(text.substr(36, 48), remark + std::string(48 - remark.size(), ' '));
  // Only the d has become a capital. The accented small letters keep their bytes.
  EXPECT_NE(text.find("R\xC5\x81\xC3\xB3"
                      "D\xC5\xBA"),
            std::string::npos);  // upper case, as typed
  const Records listed = replies_to("lis");
  EXPECT_NE(std::find(listed.begin(), listed.end(),
                      "Remarks: " + remark + std::string(48 - remark.size(), ' ')),
            listed.end());
  // Each branch line is as many characters wide as the first one, of a plain name.
  std::vector<std::size_t> widths;
  for (const std::string& r : listed) {
    // Picks out the branch lines by their units, two resistors and one capacitor, which gives the
    // three widths expected below.
    if (r.find(" kOhm") != std::string::npos || r.find(" nF") != std::string::npos)
      widths.push_back(character_count(r));
  }
  ASSERT_EQ(widths.size(), 3u);
  EXPECT_EQ(widths[1], widths[0]);
  EXPECT_EQ(widths[2], widths[0]);

  // The name is 9 bytes long, and its last character takes bytes 8 and 9. A plain cut after 8
  // bytes would leave the first half of it, so the whole character must go and ABCDEFG remains.
  run("new\nR1,1,0,1k\n\nnam ABCDEFG\xC3\xA9\nset\nexi\n");
  const Records set = replies_to("set");
  EXPECT_NE(std::find_if(set.begin(), set.end(),
                         [](const std::string& r) {
                           return r.find("Circuit filename: ABCDEFG,") != std::string::npos;
                         }),
            set.end());

  // A file that holds the euro sign in its remark, as written elsewhere, is read.
  std::vector<std::string> lines = valid_lines();
  // Column 37 is the first of the remarks. The 4 bytes written replace 4 bytes, so the header
  // keeps its length and is not refused for that.
  put(lines[0], 37, "5\xE2\x82\xAC");
  auto s = fresh_session();
  const Records said = read_as_rea(*s, "EURO", lines);
  EXPECT_NE(s->circuit.remarks.trimmed().find("5\xE2\x82\xAC"), std::string::npos) << said.at(0);
}

TEST_F(CircuitFileTest, RefusalSaysWhatIsWrong) {
  std::vector<std::string> lines = valid_lines();
  put(lines[1], 15, "  57");
  // One session serves both refusals, as a refused file changes nothing in the circuit and the
  // next call sets the file name anew.
  auto s = fresh_session();
  EXPECT_EQ(
      read_as_rea(*s, "NODE", lines).at(0),
      lit(R"( \e[31m Circuit file "NODE.CQI" not read, line 2: the plus node 57 lies outside 0 to 56)"));
  lines = valid_lines();
  // Column 40 lies inside the remarks. The message gives the escape character by its decimal code
  // 27 and does not repeat it, since it would act on the terminal.
  put(lines[0], 40, "\x1b[2J");
  EXPECT_EQ(read_as_rea(*s, "CLEAR", lines).at(0),
            lit(R"( \e[31m Circuit file "CLEAR.CQI" not read, line 1: the remark line holds )"
                R"(the control character of code 27)"));
}

}  // namespace
