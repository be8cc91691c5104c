// Solution files: the layout byte for byte, save and bring back, the waveform refusal, and
// damaged files refused with the solution in memory untouched.
#include "files/solution_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>

#include "tests/session_fixture.h"

namespace {

// Checks solution files in both directions, mostly from one known session that solved_low_pass
// fills. Some tests compare or parse the text of format_solution_file directly; others save and
// bring back through the file dialogue, or type whole commands with run. The refusal tests write a
// changed file, bring it into a session that already holds a solution, and compare that session
// with a second one filled the same way, because parse_solution_file fills a separate image and
// the session may change only after the whole file has passed.
const std::string BLANK8(8, ' ');
const std::string BLANK48(48, ' ');

// Gives the file name as the second word of a command would, so that save_solution_file and
// bring_solution_file can be called directly, without the command loop and without typed answers.
void name_on_command_line(SessionRecord& s, const char* name) {
  s.command.secondWordPresent = true;
  s.command.argumentText = name;
}

// A solved RC low-pass with its corner at 1 kHz over a logarithmic sweep of 7 frequencies.
void solved_low_pass(SessionRecord& s) {
  s.sweep.sweepStart = 10.0;
  s.sweep.sweepStop = 1e5;
  // A negative step marks a logarithmic sweep, and its size is the factor between neighbours:
  // 10^(4/6), about 4.6416, covers the four decades from 10 Hz to 100 kHz in six steps.
  s.sweep.sweepStep = -std::pow(10.0, 4.0 / 6.0);
  s.sweep.sweepCount = 7;
  double f = 10.0;
  // The running frequency stays a double and is rounded only where it is stored, so errors do not
  // pile up in 32 bits. After three steps it is 10 * 10^2 = 1000 Hz, which puts the corner at k =
  // 4, where x is 1, the magnitude 0.7071 and the phase -pi/4.
  for (int k = 1; k <= 7; ++k, f *= -s.sweep.sweepStep) {
    const double x = f / 1000.0;
    s.sweep.frequencyList[k] = static_cast<float>(f);
    s.solution.outputMagnitude[k] = static_cast<float>(1.0 / std::sqrt(1.0 + x * x));
    s.solution.outputPhase[k] = static_cast<float>(-std::atan(x));
    // The file has no columns for the driving point arrays; they are filled so that the session is
    // complete as after a solve.
    s.solution.drivingPointMagnitude[k] = 1000.0f;
    s.solution.drivingPointPhase[k] = 0.5f;
  }
  s.change.circuitPending = PendingState::Current;
  s.change.sweepPending = PendingState::Current;
  s.output.outputMode = OutputMode::Table;
  s.output.quantityCode = Quantity::FrequencyResponse;
  s.circuit.solution_node = 3;
  s.sweep.zeroDbReference = 0.775f;
  s.output.phasePlotLower = -90.0f;
  s.output.phasePlotUpper = 45.0f;
  s.circuit.circuit_name = "LOWPASS";
  s.circuit.remarks = "RC low-pass, 1 kHz";
  // Differs from the file names used below, which shows that a save writes the name the solution
  // had before it.
  s.files.solutionName = "EARLIER";
}

using SolutionFileTest = SessionTest;

TEST_F(SolutionFileTest, SaveRightAfterStartUp) {
  run("sav first\nexi\n");
  // The first line is 116 characters: eight numbers of 4, names of 8 and 8, remarks of 48 and five
  // stamp numbers of 4. The year fills its field, so the month 3 and 1994 run together as 31994.
  // With a count of 0 the file ends after its three settings lines. The waveform check of -99
  // matters: a 0 there would mark the file as a waveform solution.
  EXPECT_EQ(file("FIRST.CQA"),
            "   1   0   0 -99 -99 -99   0   0" + BLANK8 + BLANK8 + BLANK48 + "   9   5   3   31994\r\n" +
                "  1.000000000E+00 -1.800000000E+02  1.800000000E+02\r\n"
                "  0.000000000E+00  0.000000000E+00  0.000000000E+00\r\n");
}

TEST_F(SolutionFileTest, GoldenLines) {
  auto s = fresh_session();
  solved_low_pass(*s);
  s->sweep.sweepCount = 1;
  s->sweep.frequencyList[1] = 1000.0f;
  s->solution.outputMagnitude[1] = 0.5f;
  // Stored as a 32-bit real, whose shortest decimal is -0.7853982; the remaining decimals are
  // therefore zeros in the expected line. The sweep step is a 64-bit real and shows its own ten
  // digits, -4.641588834.
  s->solution.outputPhase[1] = static_cast<float>(-std::numbers::pi / 4);
  const std::string text = format_solution_file(*s, TimeStamp{23, 59, 31, 12, 1999});
  EXPECT_EQ(text,
            "   3   1   0   0 -99   0   1   1EARLIER LOWPASS RC low-pass, 1 kHz" + std::string(30, ' ') +
                "  23  59  31  121999\r\n"
                "  7.750000000E-01 -9.000000000E+01  4.500000000E+01\r\n"
                "  1.000000000E+01  1.000000000E+05 -4.641588834E+00\r\n"
                "  1.000000000E+03  5.000000000E-01 -7.853982000E-01\r\n");
}

TEST_F(SolutionFileTest, SavedSolutionComesBackExactly) {
  auto saver = fresh_session();
  solved_low_pass(*saver);
  // A fixed clock makes the stamp predictable. The seconds are not among the five stamp numbers
  // written.
  platform.clock = DateTime{1995, 7, 14, 16, 42, 10};
  ScriptedConsole w;
  name_on_command_line(*saver, "lowpass");
  save_solution_file(*saver, w.con, platform);
  EXPECT_TRUE(w.records().empty());  // sav writes no message
  EXPECT_EQ(saver->files.solutionName, FixedText<8>("LOWPASS"));
  EXPECT_EQ(saver->files.solutionTimeStamp.hour, 16);
  EXPECT_EQ(saver->files.solutionTimeStamp.year, 1995);

  auto s = fresh_session();
  // These values differ from what the saver holds, so the checks at the end can tell whether the
  // file displaced something that belongs to the circuit in memory.
  s->circuit.circuit_name = "MINE";
  s->circuit.remarks = "the circuit in memory";
  s->solution.drivingPointMagnitude[1] = 77.0f;
  ScriptedConsole r;
  name_on_command_line(*s, "lowpass");
  bring_solution_file(*s, r.con, platform);
  EXPECT_EQ(r.records(), (Records{lit(R"( \e[36m New Solution read in, displaces old one...)"),
                                  lit(R"( \e[36mFilename for circuit that was solved is ")"), "LOWPASS",
                                  "\""}));
  // Every saved value comes back as the same 32-bit real; ten digits hold it.
  ASSERT_EQ(s->sweep.sweepCount, 7);
  for (int k = 1; k <= 7; ++k) {
    EXPECT_EQ(s->sweep.frequencyList[k], saver->sweep.frequencyList[k]) << k;
    EXPECT_EQ(s->solution.outputMagnitude[k], saver->solution.outputMagnitude[k]) << k;
    EXPECT_EQ(s->solution.outputPhase[k], saver->solution.outputPhase[k]) << k;
  }
  // The corner: -3.01 dB and -45 degrees at 1 kHz (the fourth frequency).
  EXPECT_NEAR(s->sweep.frequencyList[4], 1000.0f, 1e-3);
  EXPECT_NEAR(20 * std::log10(s->solution.outputMagnitude[4]), -3.0103, 1e-4);
  EXPECT_NEAR(s->solution.outputPhase[4] * 180 / std::numbers::pi, -45.0, 1e-4);
  EXPECT_EQ(s->change.circuitPending, PendingState::Current);
  EXPECT_EQ(s->change.sweepPending, PendingState::Current);
  EXPECT_EQ(s->output.outputMode, OutputMode::Table);
  EXPECT_EQ(s->output.quantityCode, Quantity::FrequencyResponse);
  EXPECT_EQ(s->circuit.solution_node, 3);
  EXPECT_EQ(s->sweep.zeroDbReference, 0.775f);
  EXPECT_EQ(s->output.phasePlotLower, -90.0f);
  EXPECT_EQ(s->output.phasePlotUpper, 45.0f);
  EXPECT_EQ(s->sweep.sweepStart, 10.0);
  EXPECT_EQ(s->sweep.sweepStop, 1e5);
  // Start and stop are short decimals and come back equal, but the step has more digits than the
  // file keeps. Rounding to nine decimals moves it by at most 5e-10, well within the tolerance of
  // 4.65e-9.
  EXPECT_NEAR(s->sweep.sweepStep, saver->sweep.sweepStep, 1e-9 * 4.65);
  EXPECT_EQ(s->files.waveformFlag, 0);
  EXPECT_EQ(s->files.waveformCheck, -99);
  // The name stored is the one the solution had before that save.
  EXPECT_EQ(s->files.solutionName, FixedText<8>("EARLIER"));
  EXPECT_EQ(s->files.solutionTimeStamp.hour, 16);
  EXPECT_EQ(s->files.solutionTimeStamp.minute, 42);
  EXPECT_EQ(s->files.solutionTimeStamp.day, 14);
  EXPECT_EQ(s->files.solutionTimeStamp.month, 7);
  EXPECT_EQ(s->files.solutionTimeStamp.year, 1995);
  // The circuit in memory keeps its name and remarks; the impedances were not in the file.
  EXPECT_EQ(s->circuit.circuit_name, FixedText<8>("MINE"));
  EXPECT_EQ(s->circuit.remarks, FixedText<48>("the circuit in memory"));
  EXPECT_EQ(s->solution.drivingPointMagnitude[1], 77.0f);
  EXPECT_TRUE(s->change.solutionBroughtBack);
}

// What the command loop does with a brought-back solution: shown as it is when both stale
// flags were stored as 0; solved again (here: no circuit to solve) when one was not, and for
// an impedance output, whose arrays the file does not hold.
TEST_F(SolutionFileTest, OutputAfterBringingBack) {
  auto saver = fresh_session();
  solved_low_pass(*saver);
  ScriptedConsole w;
  name_on_command_line(*saver, "fresh");
  save_solution_file(*saver, w.con, platform);
  // Only the sweep flag changes between the two files, so one flag other than 0 has to be enough
  // to make the second one stale.
  saver->change.sweepPending = PendingState::Pending;
  name_on_command_line(*saver, "stale");
  save_solution_file(*saver, w.con, platform);

  // This session has no circuit of its own, which makes a new solve visible: it can only answer
  // that no circuit is installed. The absence of that reply after the first prf shows that the
  // stored arrays were used.
  run("bri fresh\nprf\nprz\nbri stale\nprf\nexi\n");
  const std::string NO_CIRCUIT = lit(R"(   \e[35mNo circuit installed...)");
  const Records shown = replies_to("prf", 1);
  EXPECT_EQ(std::count(shown.begin(), shown.end(), NO_CIRCUIT), 0);
  EXPECT_EQ(replies_to("prz", 1), (Records{"  ", NO_CIRCUIT}));
  EXPECT_EQ(replies_to("prf", 2), (Records{"  ", NO_CIRCUIT}));
}

TEST_F(SolutionFileTest, WaveformSolutionIsRefused) {
  auto saver = fresh_session();
  solved_low_pass(*saver);
  // The cases below cut this text by columns: 12 characters cover node, count and waveform flag,
  // and columns 17-20 hold the waveform check. The foreign first line is exactly 20 characters,
  // the least marks_waveform looks at, and its count of 999 would be refused if the marks were not
  // tested before the fields.
  const std::string good = format_solution_file(*saver, TimeStamp{});
  const struct {
    const char* what;
    std::string content;
  } cases[] = {
      {"waveform flag set", "   3   7   1" + good.substr(12)},
      {"waveform check 0", good.substr(0, 16) + "   0" + good.substr(20)},
      // The other program's lines need not follow this layout.
      {"foreign layout", "   3 999   2   0   0\r\nwaveform samples\r\n"},
  };
  for (const auto& c : cases) {
    write_file("WAVE.CQA", c.content);
    auto s = fresh_session();
    solved_low_pass(*s);
    s->files.solutionName = "KEEP";
    ScriptedConsole sc;
    name_on_command_line(*s, "wave");
    bring_solution_file(*s, sc.con, platform);
    EXPECT_EQ(sc.records(), (Records{lit(R"( \e[35mCIRQ cannot display a Waveform solution...)"),
                                     "  SIGSHAPE program must be used separately.",
                                     lit(R"( \e[44m Command not implemented this version \e[40m)")}))
        << c.what;
    // Filled the same way and never given a file, so it shows what the refused session must still
    // hold.
    auto expected = fresh_session();
    solved_low_pass(*expected);
    EXPECT_EQ(s->files.solutionName, FixedText<8>("KEEP")) << c.what;
    EXPECT_EQ(s->sweep.sweepCount, 7) << c.what;
    EXPECT_EQ(s->solution.outputMagnitude, expected->solution.outputMagnitude) << c.what;
    EXPECT_EQ(s->files.waveformFlag, 0) << c.what;
    EXPECT_EQ(s->files.waveformCheck, -99) << c.what;
    EXPECT_FALSE(s->change.solutionBroughtBack) << c.what;
  }
}

// Replaces the columns from first on (1-based) of the line.
void put(std::string& line, std::size_t first, std::string_view text) { line.replace(first - 1, text.size(), text); }

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  for (std::size_t i = 0; i < text.size();) {
    // The search steps past the CR LF, so a line keeps its end and joining the lines gives the
    // text back. Each line has to end in CR LF, as format_solution_file writes them.
    const std::size_t end = text.find("\r\n", i) + 2;
    lines.push_back(text.substr(i, end - i));
    i = end;
  }
  return lines;
}

TEST_F(SolutionFileTest, DamagedFilesAreRefusedAndTheSolutionKept) {
  auto saver = fresh_session();
  solved_low_pass(*saver);
  const std::vector<std::string> good = lines_of(format_solution_file(*saver, TimeStamp{9, 5, 3, 3, 1994}));
  // Three settings lines and seven frequencies. The changes below index up to l[9], so a shorter
  // list must stop the test here.
  ASSERT_EQ(good.size(), 10u);
  const struct {
    const char* what;
    std::function<void(std::vector<std::string>&)> change;
    int line;
  } cases[] = {
      {"short first line", [](auto& l) { l[0].erase(115, 1); }, 1},
      {"long first line", [](auto& l) { l[0].insert(116, " "); }, 1},
      {"node 57", [](auto& l) { put(l[0], 1, "  57"); }, 1},
      {"negative node", [](auto& l) { put(l[0], 1, "  -1"); }, 1},
      {"201 frequencies", [](auto& l) { put(l[0], 5, " 201"); }, 1},
      {"letters in the count", [](auto& l) { put(l[0], 5, "  7a"); }, 1},
      {"output mode 3", [](auto& l) { put(l[0], 25, "   3"); }, 1},
      {"quantity code 6", [](auto& l) { put(l[0], 29, "   6"); }, 1},
      {"asterisks in the stamp", [](auto& l) { put(l[0], 113, "****"); }, 1},
      {"a frequency missing", [](auto& l) { put(l[0], 5, "   8"); }, 11},
      {"a line too many", [](auto& l) { l.push_back(l.back()); }, 11},
      {"sweep line missing", [](auto& l) { l.resize(2); }, 3},
      {"zero-dB reference 0", [](auto& l) { put(l[1], 1, "  0.000000000E+00"); }, 2},
      {"negative zero-dB reference", [](auto& l) { put(l[1], 1, " -1.000000000E+00"); }, 2},
      {"phase limit not a number", [](auto& l) { put(l[1], 18, "              nan"); }, 2},
      {"short reference line", [](auto& l) { l[1].erase(50, 1); }, 2},
      {"letters in the sweep", [](auto& l) { put(l[2], 1, "  1.0000000O0E+01"); }, 3},
      {"infinite sweep step", [](auto& l) { put(l[2], 35, "             -inf"); }, 3},
      {"negative frequency", [](auto& l) { put(l[5], 1, " -1.000000000E+01"); }, 6},
      {"magnitude beyond a 32-bit real", [](auto& l) { put(l[6], 18, "  1.000000000E+40"); }, 7},
      {"phase in asterisks", [](auto& l) { put(l[9], 35, "*****************"); }, 10},
      {"long frequency line", [](auto& l) { l[9].insert(51, "0"); }, 10},
      {"empty file", [](auto& l) { l.clear(); }, 1},
      // No solve gives these.
      {"node 0", [](auto& l) { put(l[0], 1, "   0"); }, 1},
      {"phase beyond pi", [](auto& l) { put(l[7], 35, "  3.141593000E+00"); }, 8},
      {"phase below -pi", [](auto& l) { put(l[4], 35, " -3.141593000E+00"); }, 5},
      {"phase of a full turn", [](auto& l) { put(l[9], 35, "  6.283185307E+00"); }, 10},
      {"frequencies out of order", [](auto& l) { std::swap(l[5], l[6]); }, 7},
      {"a frequency below the first", [](auto& l) { put(l[4], 1, "  9.000000000E+00"); }, 5},
      {"linear sweep out of order", [](auto& l) { put(l[2], 35, "  1.000000000E+01"); std::swap(l[3], l[9]); }, 5},
      {"DC point away from 0 Hz", [](auto& l) { put(l[2], 35, "  0.000000000E+00"); put(l[0], 5, "   1"); l.resize(4); }, 4},
      {"negative magnitude away from 0 Hz", [](auto& l) { put(l[6], 18, " -5.000000000E-01"); }, 7},
      // Text that would act on the terminal when shown.
      {"escape in the circuit name", [](auto& l) { put(l[0], 41, "\x1b[2J"); }, 1},
      {"control character in the solution name", [](auto& l) { put(l[0], 33, "\x9b"); }, 1},
      {"tab in the remarks", [](auto& l) { put(l[0], 60, "\t"); }, 1},
      {"delete in the remarks", [](auto& l) { put(l[0], 96, "\x7f"); }, 1},
  };
  for (const auto& c : cases) {
    // A fresh copy per case, so that one damage does not carry over into the next.
    std::vector<std::string> lines = good;
    c.change(lines);
    std::string content;
    for (const auto& l : lines) content += l;
    write_file("BAD.CQA", content);

    auto s = fresh_session();
    solved_low_pass(*s);
    s->files.solutionName = "KEEP";
    // The saved file has node 3 and the name EARLIER. Node 2 and KEEP in memory would give away a
    // file that was taken over in part before its fault was found.
    s->circuit.solution_node = 2;
    ScriptedConsole sc;
    name_on_command_line(*s, "bad");
    bring_solution_file(*s, sc.con, platform);

    const Records reply = sc.records();
    ASSERT_EQ(reply.size(), 2u) << c.what;
    const std::string start = lit(R"( \e[31m Solution file "BAD.CQA" not read, line )") + std::to_string(c.line) + ": ";
    // Only the beginning is compared, up to the line number; the reason after it may be worded
    // freely.
    EXPECT_EQ(reply[0].substr(0, start.size()), start) << c.what << ": " << reply[0];
    EXPECT_EQ(reply[1], "   Disk Operation cancelled") << c.what;

    auto expected = fresh_session();
    solved_low_pass(*expected);
    EXPECT_EQ(s->files.solutionName, FixedText<8>("KEEP")) << c.what;
    EXPECT_EQ(s->circuit.solution_node, 2) << c.what;
    EXPECT_EQ(s->sweep.sweepCount, 7) << c.what;
    EXPECT_EQ(s->sweep.sweepStart, expected->sweep.sweepStart) << c.what;
    EXPECT_EQ(s->sweep.sweepStep, expected->sweep.sweepStep) << c.what;
    EXPECT_EQ(s->sweep.frequencyList, expected->sweep.frequencyList) << c.what;
    EXPECT_EQ(s->solution.outputMagnitude, expected->solution.outputMagnitude) << c.what;
    EXPECT_EQ(s->solution.outputPhase, expected->solution.outputPhase) << c.what;
    EXPECT_EQ(s->sweep.zeroDbReference, expected->sweep.zeroDbReference) << c.what;
    EXPECT_EQ(s->output.phasePlotLower, expected->output.phasePlotLower) << c.what;
    EXPECT_EQ(s->change.circuitPending, PendingState::Current) << c.what;
    EXPECT_EQ(s->output.outputMode, OutputMode::Table) << c.what;
    // The good file carries month 3, while a session that has neither saved nor read a solution
    // has 0.
    EXPECT_EQ(s->files.solutionTimeStamp.month, 0) << c.what;
    EXPECT_FALSE(s->change.solutionBroughtBack) << c.what;
  }
}

// What a solve can give is read: the phase of -pi and pi as 32-bit reals, equal neighbouring
// frequencies (a fine linear step high up), negative DC results at 0 Hz in any sweep.
TEST_F(SolutionFileTest, EverySolvedValueIsRead) {
  // Rounding to 32 bits gives a value slightly above pi, so a limit held in 64 bits would refuse
  // it. Written with ten digits it reads back as the same real and just meets the limit of the
  // parser.
  const float half_turn = static_cast<float>(std::numbers::pi);
  const struct {
    const char* what;
    std::function<void(SessionRecord&)> change;
  } cases[] = {
      {"phase pi", [&](SessionRecord& s) { s.solution.outputPhase[2] = half_turn; }},
      {"phase -pi", [&](SessionRecord& s) { s.solution.outputPhase[7] = -half_turn; }},
      {"equal frequencies", [](SessionRecord& s) { s.sweep.frequencyList[3] = s.sweep.frequencyList[2]; }},
      {"the DC point", [&](SessionRecord& s) {
         // A step of 0 means a single DC point, where the frequency must be 0 Hz and the magnitude
         // may carry a sign.
         s.sweep.sweepStart = s.sweep.sweepStop = s.sweep.sweepStep = 0.0;
         s.sweep.sweepCount = 1;
         s.sweep.frequencyList[1] = 0.0f;
         s.solution.outputMagnitude[1] = -2.5f;
         s.solution.outputPhase[1] = half_turn;
       }},
      {"a linear sweep from 0 Hz", [](SessionRecord& s) {
         // The frequencies become 0, 100, ... 600 Hz while the sweep start stays 10: the parser
         // checks their order and the DC point, but does not compare them with start or stop. The
         // negative magnitude passes because it stands at 0 Hz.
         s.sweep.sweepStep = 100.0;
         for (int k = 1; k <= 7; ++k) s.sweep.frequencyList[k] = 100.0f * static_cast<float>(k - 1);
         s.solution.outputMagnitude[1] = -1.0f;
       }},
      {"no frequencies", [](SessionRecord& s) { s.sweep.sweepCount = 0; }},
  };
  for (const auto& c : cases) {
    auto s = fresh_session();
    solved_low_pass(*s);
    c.change(*s);
    SolutionImage image;
    LayoutError error;
    // Text goes straight from the writer to the parser, with no file or session between. The zeros
    // of an empty time stamp pass, as the stamp fields accept the full 16-bit range.
    EXPECT_EQ(parse_solution_file(format_solution_file(*s, TimeStamp{}), image, error), SolutionFileContent::Solution)
        << c.what << ": line " << error.line << ": " << error.reason;
  }
}

// A node of solution of 0 (a circuit emptied of its branches) is saved as node 1, and a typed
// control character in a name or remark as a blank: the program reads back what it saves.
TEST_F(SolutionFileTest, WhatIsSavedIsBroughtBack) {
  run("new\nend\nrem tab\there\nnam \x1b[2J\nsav empty\nbri empty\nexi\n");
  const std::string text = file("EMPTY.CQA");
  // The settings before the time stamp take 32 + 8 + 8 + 48 = 96 columns; a shorter file would
  // make the cuts below meaningless.
  ASSERT_GE(text.size(), 96u);
  EXPECT_EQ(text.substr(0, 4), "   1");
  // Columns 41-48, the circuit name: the escape has become one blank, and the four characters are
  // filled up to eight.
  EXPECT_EQ(text.substr(40, 8), " [2J    ");
  EXPECT_EQ(text.substr(48, 8), "tab here");
  // Record 0 is the blank line that opens a reply, so the message is record 1.
  EXPECT_EQ(replies_to("bri empty").at(1), lit(R"( \e[36m New Solution read in, displaces old one...)"));
}

TEST_F(SolutionFileTest, LineFeedsAloneAreRead) {
  auto saver = fresh_session();
  solved_low_pass(*saver);
  std::string content = format_solution_file(*saver, TimeStamp{});
  std::erase(content, '\r');
  SolutionImage image;
  LayoutError error;
  EXPECT_EQ(parse_solution_file(content, image, error), SolutionFileContent::Solution) << error.reason;
  EXPECT_EQ(image.sweepCount, 7);
  // The last field of the last line, which here ends in a line feed alone.
  EXPECT_EQ(image.phase[7], saver->solution.outputPhase[7]);
}

}  // namespace
