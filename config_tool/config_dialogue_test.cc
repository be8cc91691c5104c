// The configuration dialogue, scripted: every answer path, the file it writes, and CIRQ
// starting with that file.
#include "config_tool/config_dialogue.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "tests/session_fixture.h"

namespace fs = std::filesystem;

namespace {

// A clock that gives the listed readings in turn (the last one repeats), so that a test can
// make the clock stand still, advance or be set while the dialogue is away at the system.
class ClockPlatform : public FakePlatform {
 public:
  // Left empty, it makes now() return the fixture's clock and leaves taken alone.
  std::vector<DateTime> readings;
  // Counts the readings asked for, including repeats of the last one, so a test can check how
  // often the dialogue looked at the clock.
  int taken = 0;
  DateTime now() override {
    if (readings.empty()) return clock;
    // With two readings, calls one to four give the first, then the second three times. The empty
    // case must return earlier, because size() - 1 would wrap round.
    const std::size_t i = std::min(static_cast<std::size_t>(taken++), readings.size() - 1);
    return readings[i];
  }
};

// The time comes first so that the date can default to 3 March 1994; DateTime itself starts with
// the year. For example, at(8, 0, 0, 4) is 8:00:00 on 4 March.
DateTime at(int hour, int minute, int second, int day = 3, int month = 3, int year = 1994) {
  return DateTime{year, month, day, hour, minute, second};
}

// Binary mode keeps each byte as stored, which the comparisons need. A file that can't be opened
// gives an empty string.
std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The file laid beside the built program, which equals the one written for a machine with a
// coprocessor.
std::string shipped_file() { return read_file(fs::path(CIRQ_RUN_DIR) / "CIRQ.CFG"); }

// Bytes 2520 to 2539 (0-based) are record 127, the one that depends on the coprocessor.
constexpr std::size_t VARIANT_FIRST = 2520;
// Inclusive: the record is 2539 - 2520 + 1 = 20 bytes long, the 20 used with substr below.
constexpr std::size_t VARIANT_LAST = 2539;

// The raw string holds a backslash and an e, not the escape character. Compare it through lit(),
// except in count(), which applies lit() itself.
const char* const TITLE =
    R"( \e[J\e[0m\e[1m               \e[33mC I R Q Configuration and Installation Program)";
// Stands without the "(open)" mark: transcripts need the mark put in front, count() does not.
const char* const COLOUR_QUESTION = "  Can you see the title in yellow and green? [Y/N] ";
const char* const CPU_QUESTION = "0  Please enter the Letter corresponding to your CPU";
const char* const FPU_QUESTION =
    "0  Please enter the Letter corresponding to your computer system ability";
const char* const CLOCK_NOTICE =
    "0  The calendar-clock does not appear to be working.  CIRQ does a lot";
const char* const SUMMARY = "0   According to your answers, your system has -";
// The leading blank belongs to the record but does not reach the screen, where the tests look for
// "Stop" straight after a line end.
const char* const STOPPED = " Stop - Program terminated.";

// Records as they were written: open ones (no line end) marked with a leading "(open)", lines
// read as "<< " and the line.
Records transcript_of(const std::vector<Console::Entry>& log) {
  Records t;
  for (const auto& e : log)
    t.push_back(e.input ? "<< " + e.text : (e.open ? "(open)" : "") + e.text);
  return t;
}

class CirqcfgTest : public SessionTest {
 protected:
  void SetUp() override {
    SessionTest::SetUp();
    // A clock that runs: 30 seconds pass between the start and the clock check.
    sys.readings = {at(9, 5, 0), at(9, 5, 30)};
  }

  // Runs one whole dialogue with script as the typed lines. screen_text and entries are replaced,
  // so they describe the last run only; files in the folder and the commands recorded in sys carry
  // over unless the test clears them.
  void configure(const std::string& script) {
    // Each run starts at the first reading again, even when a test calls this several times.
    sys.taken = 0;
    std::istringstream in(script);
    std::ostringstream out;
    Console con(in, out, true);
    con.enable_log();
    // The stops and failed writes tested below also end with 0, so this holds for every script.
    EXPECT_EQ(run_cirqcfg(con, sys), 0);
    screen_text = out.str();
    entries = con.log();
  }

  Records transcript() const { return transcript_of(entries); }

  // The records written after the given occurrence of a typed line, up to the next line read.
  Records after(const std::string& typed, int occurrence = 1) const {
    Records replies;
    int seen = 0;
    bool collecting = false;
    for (const auto& e : entries) {
      if (e.input) {
        if (collecting) break;
        // seen grows only when the text matches, so other typed lines don't count as occurrences.
        // If the wanted occurrence never comes, the result stays empty.
        collecting = e.text == typed && ++seen == occurrence;
        continue;
      }
      if (collecting) replies.push_back((e.open ? "(open)" : "") + e.text);
    }
    return replies;
  }

  // Counts written records only; a typed line with the same text is left out, and open and closed
  // records count alike.
  int count(const std::string& record) const {
    int n = 0;
    for (const auto& e : entries) n += !e.input && e.text == lit(record);
    return n;
  }

  // Files of the folder other than the ones the fixture laid there.
  std::vector<std::string> stray_files() const {
    // The directory order is unspecified, so tests check only that the list is empty. A temporary
    // file left behind by the writing would show up here.
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) {
      const std::string name = e.path().filename().string();
      if (name != "CIRQ.CFG" && name != "CIRQMAIN.HLP" && name != "CIRQCKT.HLP")
        names.push_back(name);
    }
    return names;
  }

  ClockPlatform sys;
  std::string screen_text;
  std::vector<Console::Entry> entries;
};

// The final open record is the spot where the letter is typed, so this block is followed by an
// input entry.
const Records CPU_CHOICES = {CPU_QUESTION,     "     A.   8088",          "     B.   8086",
                             "     C.  80186", "     D.  80286",          "     E.  80386",
                             "     F.  80486", "     G.  Do not know...", "(open)     "};
const Records FPU_CHOICES = {FPU_QUESTION,
                             "   to handle numerical calculations:",
                             "     A.  Numerical coprocessor (80x87) installed, or,",
                             "     B.  CPU has a \"DX\" suffix such as 386DX or 486DX",
                             "     C.  NO numerical coprocessor.",
                             "     D.  Do not know...",
                             "(open)     "};
const Records PROCESSOR_TEST = {
    "0  You can run PROBE, a read-only test program, to find out which",
    "   Central Processor Unit (CPU) is installed and whether or not there",
    "   is a Numerical coprocessor or FPU (Floating-Point Unit) installed.",
    "   If you have a 386DX or 486DX CPU, the Numerical coproccessor is built",
    "   into the CPU.  This will be a drop to DOS level and require you to",
    "   enter \"PROBE\" at the DOS prompt; when the PROBE program is finished,",
    "   it will return to CIRQCFG automatically.  If you enter something else",
    "   by mistake and remain in DOS, just enter \"EXIT\" to return to CIRQCFG.",
    "(open)   ...enter PROBE"};

// Appends the blocks in the order given, so an expected transcript can be put together from the
// shared ones.
Records joined(std::initializer_list<Records> parts) {
  Records all;
  for (const Records& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

TEST_F(CirqcfgTest, WholeDialogueWithCoprocessorWritesTheShippedFile) {
  // Old contents of another length show that the file is replaced, not written over in part.
  write_file("CIRQ.CFG", "an older configuration");
  // y for the colours, e for an 80386, a for a coprocessor, and a blank line for the summary. The
  // clock has moved 30 seconds, so it takes no answer.
  configure("y\ne\na\n\n");
  const Records expected = joined({
      {lit(TITLE), lit("                                \\e[32m31 January 1994\\e[37m"), "  ", "  ",
       "  ", std::string("(open)") + COLOUR_QUESTION, "<< y"},
      CPU_CHOICES,
      {"<< e"},
      FPU_CHOICES,
      {"<< a",
       SUMMARY,
       "      An 80x86 CPU,  a numeric coprocessor,",
       "         Screen color display,",
       "       a Calendar-clock...",
       "  ",
       "(open)      Is that correct? [Y/n] ",
       "<< ",
       "0  Important:  After CIRQCFG has written the .CFG file and returned to DOS,",
       "   you must rename the .EXE file as follows:",
       "  ",
       "           RENAME  CIRQN.EXE  CIRQ.EXE",
       "  ",
       "   This allows you to keep CIRQS.EXE and CIRQN.EXE in safe storage elsewhere",
       "   while keeping CIRQ.EXE, CIRQ.CFG, and (if desired) both .HLP files in",
       "   your working directory.",
       "  ",
       "   Note:  If you attempt to use the Numeric coprocessor version in a",
       "   computer that does not have a numeric coprocessor, that computer",
       "   will \"hang\" and that version of CIRQ will not work there.",
       "  ",
       "         CIRQ.CFG written..."},
  });
  // The whole log is compared, so an extra, missing or misplaced record fails too.
  EXPECT_EQ(transcript(), expected);
  // The last line stands on its own, as typed at the end of the screen.
  const std::string tail = "\n        CIRQ.CFG written...\n";
  // Without this, a shorter output would make the subtraction wrap and substr throw.
  ASSERT_GE(screen_text.size(), tail.size());
  EXPECT_EQ(screen_text.substr(screen_text.size() - tail.size()), tail);
  EXPECT_EQ(file("CIRQ.CFG"), shipped_file());  // replaced, byte for byte
  EXPECT_TRUE(stray_files().empty());
}

TEST_F(CirqcfgTest, OnlyTheCoprocessorAnswerShapesTheFile) {
  const std::string shipped = shipped_file();
  ASSERT_EQ(shipped.size(), 3480u);  // the image, then the voltage-source block
  // The rows take the processor letters B to F once each, in both cases of letter, with
  // coprocessor answers A and B against C. The colour answer varies as well, to show that it
  // leaves the file alone.
  const struct {
    const char* script;
    bool coprocessor;
  } cases[] = {
      {"y\ne\na\n\n", true},  {"Y\nB\nb\n\n", true},  {"n\nf\nB\n\n", true},
      {"y\nd\nc\n\n", false}, {"N\nC\nC\n\n", false},
  };
  for (const auto& c : cases) {
    // With the old file gone, what is read back must come from this run.
    fs::remove("CIRQ.CFG");
    configure(c.script);
    const std::string written = file("CIRQ.CFG");
    ASSERT_EQ(written.size(), 3480u) << c.script;
    for (std::size_t i = 0; i < written.size(); ++i) {
      // With a coprocessor every byte must match the shipped file; without one, bytes 2520 to 2539
      // are exempt.
      if (c.coprocessor || i < VARIANT_FIRST || i > VARIANT_LAST) {
        ASSERT_EQ(written[i], shipped[i]) << c.script << " byte " << i;
      }
    }
    // The exempt record must really differ, or the loop above would also pass for a file that
    // ignores the answer.
    if (!c.coprocessor) {
      EXPECT_NE(written.substr(VARIANT_FIRST, 20), shipped.substr(VARIANT_FIRST, 20)) << c.script;
    }
    Records instruction = {
        "0  Important:  After CIRQCFG has written the .CFG file and returned to DOS,",
        "   you must rename the .EXE file as follows:",
        "  ",
        std::string("           RENAME  ") + (c.coprocessor ? "CIRQN" : "CIRQS") + ".EXE  CIRQ.EXE",
        "  ",
        "   This allows you to keep CIRQS.EXE and CIRQN.EXE in safe storage elsewhere",
        "   while keeping CIRQ.EXE, CIRQ.CFG, and (if desired) both .HLP files in",
        "   your working directory.",
        "  "};
    if (c.coprocessor) {
      instruction =
          joined({instruction,
                  {"   Note:  If you attempt to use the Numeric coprocessor version in a",
                   "   computer that does not have a numeric coprocessor, that computer",
                   "   will \"hang\" and that version of CIRQ will not work there.", "  "}});
    }
    // The only blank line is the one accepting the summary, so its replies run to the end of the
    // log.
    EXPECT_EQ(after(""), joined({instruction, {"         CIRQ.CFG written..."}})) << c.script;
  }
}

// Follows the file into cirq itself, which has to read it and name the build that fits the
// coprocessor answer.
TEST_F(CirqcfgTest, CirqStartsWithEitherFileAndShowsItsBuild) {
  const struct {
    const char* fpu;
    const char* shown;
    const char* not_shown;
  } cases[] = {{"a", "CIRQN (coprocessor) ", "CIRQS (software FP) "},
               {"c", "CIRQS (software FP) ", "CIRQN (coprocessor) "}};
  for (const auto& c : cases) {
    fs::remove("CIRQ.CFG");
    configure(std::string("y\ne\n") + c.fpu + "\n\n");
    run("exi\n");
    EXPECT_EQ(screen().find("Error...unable to read"), std::string::npos) << c.fpu;
    EXPECT_NE(screen().find(c.shown), std::string::npos) << c.fpu;
    // Each row also looks for the other build's name, so showing both would fail.
    EXPECT_EQ(screen().find(c.not_shown), std::string::npos) << c.fpu;
    EXPECT_NE(screen().find("Thank you for using CIRQ"), std::string::npos) << c.fpu;
  }
}

TEST_F(CirqcfgTest, ColourQuestionAsksAgainWithoutRepeatingItself) {
  // The blank line and x are refused, n is taken; e, c and the last blank line then complete the
  // dialogue.
  configure("\nx\nn\ne\nc\n\n");
  const Records again = {"(open)  Please answer \"Y\" or \"N\"... "};
  EXPECT_EQ(after(""), again);
  EXPECT_EQ(after("x"), again);
  // The full question appears once although three answers were read; the two refusals bring the
  // short prompt.
  EXPECT_EQ(count(COLOUR_QUESTION), 1);
  EXPECT_EQ(after("n"),
            joined({{"0  If you have a color display, but do not see it, you may need to install",
                     "   ANSI.SYS as a Device statement in your CONFIG.SYS file in the root",
                     "   directory.  Please read Appendix C (Configure) in the CIRQ documentation"},
                    CPU_CHOICES}));
  EXPECT_EQ(count("      No Screen color display,"), 1);
  EXPECT_EQ(count("      An 80x86 CPU, no numeric coprocessor,"), 1);
}

TEST_F(CirqcfgTest, DoNotKnowTheProcessorRunsTheTestAndAsksAgain) {
  // g leads to the pause, where probe is the typed command; e and a answer the questions asked
  // afterwards.
  configure("y\ng\nprobe\ne\na\n\n");
  EXPECT_EQ(after("g"), PROCESSOR_TEST);
  EXPECT_EQ(after("probe"), CPU_CHOICES);
  // The fake platform records the command as typed, which shows that it was handed over once.
  EXPECT_EQ(sys.commands, (std::vector<std::string>{"probe"}));
  EXPECT_EQ(file("CIRQ.CFG"), shipped_file());
}

TEST_F(CirqcfgTest, DoNotKnowTheCoprocessorRunsTheTestAndAsksBothAgain) {
  // d leads to the pause and the blank line leaves it. The processor question then returns, so f
  // answers that one and c the coprocessor.
  configure("y\ne\nd\n\nf\nc\n\n");
  EXPECT_EQ(after("d"), PROCESSOR_TEST);
  EXPECT_EQ(after("", 1), CPU_CHOICES);  // a blank line at the pause runs nothing
  EXPECT_TRUE(sys.commands.empty());
  EXPECT_EQ(sys.nested_shells, 0);
  // The coprocessor list follows f, so the earlier e was not kept as the processor answer.
  EXPECT_EQ(after("f"), FPU_CHOICES);
  EXPECT_EQ(count("      An 80x86 CPU, no numeric coprocessor,"), 1);
}

TEST_F(CirqcfgTest, APauseRunsNothingOfALineHoldingANul) {
  // The length has to be passed: built from the bare literal, the string would end at the NUL and
  // hold just probe.
  const std::string line("probe\0 --reset", 15);
  configure("y\ng\n" + line + "\ne\na\n\n");
  EXPECT_TRUE(sys.commands.empty());
  // The refusal is shown and the dialogue goes on to the processor question, as after a blank
  // line.
  EXPECT_EQ(after(line), joined({{lit(R"( \e[31m Command holds a NUL character, not run)")}, CPU_CHOICES}));
}

TEST_F(CirqcfgTest, LettersNotOfferedAreAskedAgain) {
  // h, a blank line and 1 are refused for the processor and d is taken; x and e are refused for
  // the coprocessor and C is taken. h and e are the letters just past the two lists.
  configure("y\nh\n\n1\nd\nx\ne\nC\n\n");
  // The processor's refusal is left open, so the repeated question continues its line.
  const Records cpu_again = joined({{"(open)  Please answer with LETTER indicated"}, CPU_CHOICES});
  EXPECT_EQ(after("h"), cpu_again);
  EXPECT_EQ(after(""), cpu_again);
  EXPECT_EQ(after("1"), cpu_again);
  EXPECT_EQ(after("d"), FPU_CHOICES);
  // This refusal is a closed record, unlike the processor's, so the repeated question starts on a
  // line of its own.
  const Records fpu_again = joined({{"   Please enter LETTER..."}, FPU_CHOICES});
  EXPECT_EQ(after("x"), fpu_again);
  EXPECT_EQ(after("e"), fpu_again);
  // One first asking and three refusals. The refusals of the coprocessor letters add none.
  EXPECT_EQ(count(CPU_QUESTION), 4);
  EXPECT_EQ(count("      An 80x86 CPU, no numeric coprocessor,"), 1);
}

TEST_F(CirqcfgTest, RejectedSummaryStartsAgainFromTheTitle) {
  // The second round takes a new start reading: its clock check compares with 9:06:00, not with
  // the first start at 9:05:00, so the clock there seems to stand still.
  sys.readings = {at(9, 5, 0), at(9, 5, 30), at(9, 6, 0), at(9, 5, 45)};
  // The first n rejects the summary and the second answers the colour question. After f and c, one
  // blank line declines to set the clock and the other accepts the summary.
  configure("y\ne\na\nn\nn\nf\nc\n\n\n");
  const Records restart = after("n", 1);
  // front() and back() are undefined on an empty list, so the test must end here if n was never
  // read.
  ASSERT_FALSE(restart.empty());
  EXPECT_EQ(restart.front(), lit(TITLE));
  EXPECT_EQ(restart.back(), std::string("(open)") + COLOUR_QUESTION);
  // Two readings for each round; declining to set the clock takes no third one.
  EXPECT_EQ(sys.taken, 4);
  EXPECT_EQ(count(CLOCK_NOTICE), 1);
  EXPECT_EQ(count(SUMMARY), 2);
  EXPECT_EQ(count("       a Calendar-clock..."), 1);
  EXPECT_EQ(count("      No Calendar-clock..."), 1);
  EXPECT_EQ(count("           RENAME  CIRQS.EXE  CIRQ.EXE"), 1);
  EXPECT_EQ(count("           RENAME  CIRQN.EXE  CIRQ.EXE"), 0);
  // The first round had a coprocessor and the second had none, so a match would mean that the
  // rejected answers shaped the file.
  EXPECT_NE(file("CIRQ.CFG"), shipped_file());
}

TEST_F(CirqcfgTest, AnyOtherSummaryAnswerAccepts) {
  for (const char* answer : {"", "y", "x", "no"}) {
    // The file must be missing beforehand, since its absence is what shows that the summary was
    // rejected.
    fs::remove("CIRQ.CFG");
    configure(std::string("y\ne\na\n") + answer + "\n");
    // "no" starts again, and the input ends at the title.
    EXPECT_EQ(count(TITLE), std::string(answer) == "no" ? 2 : 1) << answer;
    EXPECT_EQ(file("CIRQ.CFG").empty(), std::string(answer) == "no") << answer;
  }
}

TEST_F(CirqcfgTest, An8088StopsAndLeavesTheOldFile) {
  write_file("CIRQ.CFG", "old");
  // The letters after a are left unread, which shows that the program stops at once and asks
  // nothing more.
  configure("y\na\ne\na\n\n");
  EXPECT_EQ(
      after("a"),
      (Records{"0  CIRQ will not run properly with an 8088 CPU...",
               "   Configuration program is terminated.  You may re-run  CIRQCFG on",
               "   another computer which has an 80x86 Central Processing Unit (CPU)", STOPPED}));
  EXPECT_EQ(count(FPU_QUESTION), 0);
  EXPECT_EQ(file("CIRQ.CFG"), "old");
  EXPECT_TRUE(stray_files().empty());
  const std::string tail =
      "\n  another computer which has an 80x86 Central Processing Unit (CPU)\nStop - Program terminated.\n";
  // The stop follows the last line of the explanation directly, with no blank line between.
  EXPECT_EQ(screen_text.substr(screen_text.size() - tail.size()), tail);
}

TEST_F(CirqcfgTest, EndOfInputAtAnyQuestionWritesNothing) {
  sys.readings = {at(9, 5, 0)};  // a clock that stands still, so that its question is asked
  // In order, the input ends at the colour, processor and coprocessor questions... no: at colour,
  // processor, coprocessor, the test pause, the clock question, its pause, the summary after a
  // command, the summary after declining, and the colour question of a second round.
  const char* const scripts[] = {"",
                                 "y\n",
                                 "y\ne\n",
                                 "y\ng\n",
                                 "y\ne\na\n",
                                 "y\ne\na\ny\n",
                                 "y\ne\na\ny\ndate\n",
                                 "y\ne\na\n\n",
                                 "y\ne\na\nn\nn\n"};
  for (const char* script : scripts) {
    // Laid afresh for each script, so one run's result can't hide the next one's.
    write_file("CIRQ.CFG", "old");
    configure(script);
    // back() needs at least one entry, so an empty log ends the test here.
    ASSERT_FALSE(entries.empty()) << script;
    EXPECT_EQ(entries.back().text, STOPPED) << script;
    EXPECT_EQ(file("CIRQ.CFG"), "old") << script;
    EXPECT_TRUE(stray_files().empty()) << script;
    // The question left open keeps its line; the stop stands on the next one.
    const std::string tail = "\nStop - Program terminated.\n";
    EXPECT_EQ(screen_text.substr(screen_text.size() - tail.size()), tail) << script;
    EXPECT_EQ(screen_text.find("CIRQ.CFG written"), std::string::npos) << script;
  }
}

TEST_F(CirqcfgTest, ClockCheck) {
  const Records notice = {CLOCK_NOTICE,
                          "   of \"time-stamping\" of analysis-solutions and circuit lists.  It is",
                          "   to your advantage if the calendar-clock is operating as a form of",
                          "   record-keeping when using CIRQ.  If you can reset your calendar-",
                          "(open)   clock, do you wish to do so now?  [y/N] "};
  const Records drop = {"0  CIRQCFG will temporarily drop to DOS level so that you can reset the",
                        "   calendar-clock with DOS commands.  Entering \"EXIT\" at DOS level will",
                        "   return you to CIRQCFG...", "(open)   ...dropping to DOS..."};
  const Records no_change = {
      "0  There is no indicated change in time.  CIRQCFG has to assume your calendar-",
      "   clock is not working properly.  Sorry about that..."};
  // A row with one reading is a clock that stands still, since the last reading repeats. In the
  // 1980 row the clock moves 40 seconds, yet the year limit makes the question appear.
  const struct {
    std::vector<DateTime> readings;  // start, clock check, after the pause
    const char* answer;              // to the clock question
    const char* typed;               // at the pause (none when there is no pause)
    bool unchanged;                  // the clock still seems not to work after the pause
    const char* clock_word;
  } cases[] = {
      {{at(9, 5, 0)}, "", nullptr, false, "No"},
      {{at(9, 5, 0)}, "n", nullptr, false, "No"},
      {{at(9, 5, 0)}, "y", "date", true, "No"},
      {{at(9, 5, 0)}, "Y", "", true, "No"},
      {{at(9, 5, 0), at(9, 5, 0), at(9, 7, 0)}, "y", "date", false, " a"},
      // Set to an earlier hour on a later day of the month than at the start.
      {{at(9, 5, 0), at(9, 5, 0), at(8, 0, 0, 4)}, "y", "date", false, " a"},
      // Set to an earlier hour on the same day: no sign of a working clock.
      {{at(9, 5, 0), at(9, 5, 0), at(8, 0, 0)}, "y", "date", true, "No"},
      // A clock that runs from a date before 1981 has not been set.
      {{at(0, 0, 0, 1, 1, 1980), at(0, 0, 40, 1, 1, 1980)}, "", nullptr, false, "No"},
  };
  for (const auto& c : cases) {
    sys.readings = c.readings;
    sys.taken = 0;
    // configure() does not clear the recorded commands, so they would add up from row to row.
    sys.commands.clear();
    std::string script = std::string("y\ne\na\n") + c.answer + "\n";
    Records expected = joined({notice, {std::string("<< ") + c.answer}});
    // A null typed means that the question was declined and no pause came; an empty one is a blank
    // line typed at the pause.
    if (c.typed != nullptr) {
      script += std::string(c.typed) + "\n";
      expected = joined({expected, drop, {std::string("<< ") + c.typed}});
      if (c.unchanged) expected = joined({expected, no_change});
    }
    // The added blank line accepts the summary, so each row runs to its end.
    configure(script + "\n");
    const Records all = transcript();
    // The records between the coprocessor answer and the summary are exactly what the clock check
    // wrote and read, and a working clock would leave nothing there.
    const auto from = std::find(all.begin(), all.end(), "<< a");
    const auto to = std::find(all.begin(), all.end(), SUMMARY);
    // Fails when the answer is not in the log, which would make from + 1 step past the end.
    ASSERT_TRUE(from < to) << script;
    EXPECT_EQ(Records(from + 1, to), expected) << script;
    EXPECT_EQ(count(std::string("      ") + c.clock_word + " Calendar-clock..."), 1) << script;
    // Of the lines typed at the pause only date is a command; the blank line must leave the list
    // empty.
    const bool ran = c.typed != nullptr && std::string(c.typed) == "date";
    EXPECT_EQ(sys.commands, ran ? std::vector<std::string>{"date"} : std::vector<std::string>{})
        << script;
  }
}

TEST_F(CirqcfgTest, AWorkingClockIsNotQuestioned) {
  configure("y\ne\na\n\n");
  EXPECT_EQ(count(CLOCK_NOTICE), 0);
  // One reading at the start and one at the check: without a pause there is nothing to compare
  // afterwards.
  EXPECT_EQ(sys.taken, 2);
}

// Tries the rule without a dialogue. The midnight, month and New Year rows each have a smaller
// time of day, so they pass on the day, the month and the year in turn.
TEST(ClockRule, AdvancedSinceTheStart) {
  const struct {
    DateTime start, now;
    bool works;
  } cases[] = {
      {at(9, 5, 0), at(9, 5, 0), false},
      {at(9, 5, 0), at(9, 5, 1), true},
      {at(9, 5, 0), at(9, 4, 59), false},
      {at(23, 59, 59), at(0, 0, 1, 4), true},                         // past midnight
      {at(23, 59, 59, 31), at(0, 0, 1, 1, 4), true},                  // past the end of the month
      {at(23, 59, 59, 31, 12, 1993), at(0, 0, 1, 1, 1, 1994), true},  // past New Year
      {at(9, 5, 0, 3, 3, 1980), at(9, 6, 0, 3, 3, 1980), false},
      {at(9, 5, 0, 3, 3, 1981), at(9, 6, 0, 3, 3, 1981), true},
  };
  for (const auto& c : cases) {
    // On a failure the later reading is printed, which tells the rows apart.
    EXPECT_EQ(clock_has_advanced(c.start, c.now), c.works)
        << c.now.year << '-' << c.now.month << '-' << c.now.day << ' ' << c.now.hour << ':'
        << c.now.minute << ':' << c.now.second;
  }
}

TEST(ClockRule, SetDuringThePause) {
  // The start and the reading before the pause are the same, so each row depends on its later
  // reading alone.
  const DateTime start = at(9, 5, 0, 3);
  const DateTime before = at(9, 5, 0, 3);
  // 10:00:00 on day 1 passes by its time of day although the date went back. 8:00:00 is earlier
  // than 9:05:00, so it passes on day 4 and fails on days 2 and 3.
  const struct {
    DateTime after;
    bool works;
  } cases[] = {
      {at(9, 5, 0, 3), false}, {at(9, 5, 1, 3), true}, {at(10, 0, 0, 1), true},
      {at(8, 0, 0, 3), false}, {at(8, 0, 0, 4), true}, {at(8, 0, 0, 2), false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(clock_was_set(start, before, c.after), c.works)
        << c.after.day << ' ' << c.after.hour << ':' << c.after.minute << ':' << c.after.second;
  }
}

TEST_F(CirqcfgTest, PauseRunsTheTypedLine) {
  // Blank lines run nothing, COMMAND in either case and with blanks around it starts one shell,
  // and everything else arrives as typed, including a line that only begins with command.
  const struct {
    const char* typed;
    std::vector<std::string> commands;
    int shells;
  } cases[] = {
      {"", {}, 0},
      {"   ", {}, 0},
      {"probe", {"probe"}, 0},
      {"date 1994-03-03 && probe -v", {"date 1994-03-03 && probe -v"}, 0},
      {"COMMAND", {}, 1},
      {" command ", {}, 1},
      {"Command", {}, 1},
      {"command /c probe", {"command /c probe"}, 0},
  };
  for (const auto& c : cases) {
    // Both records live in sys across runs, so they are reset before each row.
    sys.commands.clear();
    sys.nested_shells = 0;
    configure(std::string("y\ng\n") + c.typed + "\ne\na\n\n");
    EXPECT_EQ(sys.commands, c.commands) << '"' << c.typed << '"';
    EXPECT_EQ(sys.nested_shells, c.shells) << '"' << c.typed << '"';
    // Whatever was typed, the dialogue must come back from the pause and ask once more.
    EXPECT_EQ(count(CPU_QUESTION), 2) << '"' << c.typed << '"';
  }
}

TEST_F(CirqcfgTest, FailedWritesAreReportedAndStop) {
  // A folder where the file should be: the file cannot be created, so it is not opened (it
  // said "writing").
  fs::remove("CIRQ.CFG");
  // The folder takes the file's name, so opening it for writing fails with 21, the Linux code for
  // a path that is a directory.
  fs::create_directory("CIRQ.CFG");
  configure("y\ne\na\n\n");
  const Records folder = {"  Error opening CFG file, error code =    21", STOPPED};
  Records all = transcript();
  ASSERT_GE(all.size(), 2u);
  // The error and the stop must be the last two records, so the written message can't follow them.
  EXPECT_EQ(Records(all.end() - 2, all.end()), folder);
  EXPECT_TRUE(fs::is_directory("CIRQ.CFG"));
  EXPECT_TRUE(stray_files().empty());
  EXPECT_EQ(count("           RENAME  CIRQN.EXE  CIRQ.EXE"), 1);  // the instruction comes first

  // A folder that is gone: nothing can be created in it.
  fs::create_directory("gone");
  fs::current_path("gone");
  // Linux lets the current folder be removed. dir has to be an absolute path here and in the
  // return below, since relative names no longer resolve.
  fs::remove(fs::path(dir) / "gone");
  configure("y\ne\na\n\n");
  // Goes back before the checks, because a failed ASSERT returns at once and would leave the
  // process in a folder that is gone.
  fs::current_path(dir);
  // Code 2 says that no such file or folder exists; the padding to five places gives one blank
  // more than for 21.
  const Records opening = {"  Error opening CFG file, error code =     2", STOPPED};
  all = transcript();
  ASSERT_GE(all.size(), 2u);
  EXPECT_EQ(Records(all.end() - 2, all.end()), opening);
}

}  // namespace
