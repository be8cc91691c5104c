// The session commands: dat, dos, new, set, mar, on and off.
#include "session/session_commands.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <thread>

#include "tests/session_fixture.h"

namespace {

using SessionCommandsTest = SessionTest;

// Checks the session commands by two routes. Scripted sessions go through run(), after which the
// log, the screen, the files and the fake platform's notes are examined; direct calls take a fresh
// record and a ScriptedConsole when single fields matter. The fake platform supplies the clock,
// collects shell commands without running them and can refuse the printer, while SystemPlatform is
// used where the real shell or printer file is wanted. Expected records include their first
// character, which the screen does not show.
const std::string DOS_NOTE =
    "  Enter word COMMAND to stay in DOS, word EXIT to quit DOS and return to CIRQ";
const std::string MARGIN_PROMPT = " Printer Top margin lines (1-6), Left margin columns (1-7): ";
const std::string SCREEN_PROMPT = lit(R"( CIRQ>   \e[37m)");
const std::string PRINTER_PROMPT = lit(R"( CIRQ-P> \e[40m)");

// Only a record equal to the whole text counts. Typed input is left out, so an answer that happens
// to read the same is not taken for output.
int count_records(const std::vector<Console::Entry>& log, const std::string& text) {
  int n = 0;
  for (const auto& e : log) n += !e.input && e.text == text;
  return n;
}

int printer_records(const std::vector<Console::Entry>& log) {
  int n = 0;
  for (const auto& e : log) n += !e.input && e.unit == Unit::Printer;
  return n;
}

TEST_F(SessionCommandsTest, DateInGreenOnTheScreenEvenWithThePrinterOn) {
  // Hour and day are padded with a blank to two columns, giving " 8:00" and " 4 Dec", and the
  // seconds are not shown.
  platform.clock = {2007, 12, 4, 8, 0, 0};
  run("dat\non\ndat\noff\nexi\n");
  const Records shown{"  ", lit(R"( \e[32m)"), " Time is ", " 8:00 on  4 Dec 2007"};
  EXPECT_EQ(replies_to("dat"), shown);
  EXPECT_EQ(replies_to("dat", 2), shown);
  // The second dat ran with the printer on, so a record sent to the selected output instead of the
  // screen would be counted here.
  EXPECT_EQ(printer_records(log()), 0);
  EXPECT_EQ(file("CIRQ.PRN"), "");
}

TEST_F(SessionCommandsTest, ShellEscapeRunsTheWholeLineOrNothing) {
  // The line has 101 characters, more than the 64 a command line keeps. A cut just after the x's
  // would turn it into the removal of the parent folder. The fake platform only notes the command.
  const std::string long_line =
      "rm -r /tmp/cirq_shell_test/" + std::string(60, 'x') + "/old_runs_2023";
  // Trailing blanks and tabs go before the length is tested, so "x \t " counts as one character
  // and runs nothing. Leading blanks stay in the command, as in "  cd ..". Only the word COMMAND
  // alone opens a nested shell: "commands" and "command x" are not seven characters long and run
  // as ordinary lines.
  const struct {
    const char* typed;
    std::vector<std::string> commands;
    int nested;
  } cases[] = {
      {"", {}, 0},
      {"x", {}, 0},
      {" \t  ", {}, 0},
      {"x \t ", {}, 0},
      {"ls", {"ls"}, 0},
      {"echo one   two  \t ", {"echo one   two"}, 0},
      {"  cd ..", {"  cd .."}, 0},
      {long_line.c_str(), {long_line}, 0},
      {"COMMAND", {}, 1},
      {"command", {}, 1},
      {"  Command \t", {}, 1},
      {"commands", {"commands"}, 0},
      {"command x", {"command x"}, 0},
  };
  for (const auto& c : cases) {
    // All cases share one platform, so what the case before left must be cleared.
    platform.commands.clear();
    platform.nested_shells = 0;
    run(std::string("dos\n") + c.typed + "\ndia\nexi\n");
    EXPECT_EQ(replies_to("dos"), (Records{"  ", DOS_NOTE, ""})) << '"' << c.typed << '"';
    // The note shows its leading blank and ends its line; the command is typed below it.
    EXPECT_NE(screen().find(DOS_NOTE.substr(1) + "\n" + c.typed + "\n"), std::string::npos)
        << '"' << c.typed << '"';
    EXPECT_EQ(platform.commands, c.commands) << '"' << c.typed << '"';
    EXPECT_EQ(platform.nested_shells, c.nested) << '"' << c.typed << '"';
    // Nothing of the line is left over: the next prompt reads the next line.
    EXPECT_EQ(replies_to("dia"), (Records{"  ", "  No diagnostics this time..."}))
        << '"' << c.typed << '"';
  }
}

TEST_F(SessionCommandsTest, ShellEscapeRunsNothingOfALineLongerThanItKeeps) {
  // "echo " and 4091 letters make exactly 4096 characters, the most that is kept.
  const std::string longest = "echo " + std::string(4091, 'a');
  // The first line goes past the limit only with blanks and still runs. The second has one letter
  // too many, so it must run nothing, not even its first 4096 characters.
  run("dos\n" + longest + " \t \ndos\n" + longest + "b\ndia\nexi\n");
  EXPECT_EQ(platform.commands, std::vector<std::string>{longest});  // trailing blanks are no part
  // The log holds the line as kept: its first 4096 characters, the same for both.
  EXPECT_EQ(replies_to(longest, 2), (Records{lit(R"( \e[31m Command longer than 4096 characters, not run)")}));
  EXPECT_EQ(replies_to("dia"), (Records{"  ", "  No diagnostics this time..."}));
}

TEST_F(SessionCommandsTest, ShellEscapeRunsNothingOfALineHoldingANul) {
  // The shell would get only the part before the NUL: rm -r keep.
  const std::string line("rm -r keep\0/scratch", 19);
  run("dos\n" + line + "\ndia\nexi\n");
  EXPECT_TRUE(platform.commands.empty());
  EXPECT_EQ(replies_to(line), (Records{lit(R"( \e[31m Command holds a NUL character, not run)")}));
  EXPECT_EQ(replies_to("dia"), (Records{"  ", "  No diagnostics this time..."}));
}

TEST_F(SessionCommandsTest, ExitAtATerminalAsksOnceWhenTheCircuitChanged) {
  const std::string question = " Circuit changed since last written: exit anyway? [y/N] ";
  const std::string typed = "new\nR1,1,0,1k\nC1,1,0,1u\nend\n";
  const struct {
    std::string script;
    bool terminal;
    int questions;
  } cases[] = {
      {typed + "exi\ny\n", true, 1},                     // typed and never written: asked
      {typed + "qui\nn\nexi\ny\n", true, 2},            // declined, then taken
      {typed + "exi\n\nexi\nY\n", true, 2},              // Enter means no
      {typed + "wri rc\nexi\n", true, 0},               // written
      {typed + "wri rc\nnod 1\nexi\n", true, 0},        // the node of solution is not stored
      {typed + "wri rc\nrem new words\nexi\ny\n", true, 1},
      {typed + "wri rc\nope 2\nexi\ny\n", true, 1},
      {typed + "wri rc\nrea rc\nexi\n", true, 0},       // read
      {typed + "wri rc\nrea rc\nmod 1\n2k\nexi\ny\n", true, 1},
      {typed + "wri rc\nrea rc\ndel 2\nexi\ny\n", true, 1},
      {"new\nend\nexi\n", true, 0},                     // nothing to lose
      {"exi\n", true, 0},
      {typed + "exi\n", false, 0},                       // scripted input is not asked
      {typed + "exi\n", true, 1},                        // the end of input answers: it ends
  };
  for (const auto& c : cases) {
    std::filesystem::remove(std::filesystem::path(dir) / "RC.CQI");
    run(c.script, c.terminal);
    int asked = 0;
    for (const auto& e : log()) asked += !e.input && e.text == question;
    EXPECT_EQ(asked, c.questions) << c.script;
    // Whatever was answered, the session ends as exi ends it, once.
    const std::string farewell = " " + std::string(26, ' ') + "Thank you for using CIRQ  :)";
    ASSERT_FALSE(log().empty());
    EXPECT_EQ(log().back().text, farewell) << c.script;
    EXPECT_EQ(count_records(log(), farewell), 1) << c.script;
  }
  // A declined exit goes back to the prompt with the circuit as it was.
  run(typed + "exi\nn\nlis\nexi\ny\n", true);
  EXPECT_EQ(replies_to("n"), (Records{}));
  EXPECT_FALSE(replies_to("lis").empty());
}

TEST_F(SessionCommandsTest, RealShellRunsTheLineWholeWhateverItsStatus) {
  SystemPlatform sys;
  // The double blank and the length of 75 characters would show a line that was split into words
  // or cut on its way to the shell.
  const std::string text = "a  b " + std::string(70, 'c');
  sys.run_command("echo '" + text + "' > echoed.txt; exit 3");
  EXPECT_EQ(file("echoed.txt"), text + "\n");
  sys.run_command("exit 1");  // returns like any other
}

TEST_F(SessionCommandsTest, MarginsAcceptedRefusedAndCut) {
  const struct {
    const char* typed;
    bool accepted;
    int top, left, lines;
  } cases[] = {
      {"6,7", true, 6, 7, 45},         {"1,1", true, 1, 1, 55},    {"3.9,5.99", true, 3, 5, 51},
      {"6.999;7.999", true, 6, 7, 45}, {"2/3", true, 2, 3, 53},    {"4,6,99", true, 4, 6, 49},
      {"0,5", false, 0, 0, 0},         {"6,8", false, 0, 0, 0},    {"7,1", false, 0, 0, 0},
      {"1,0", false, 0, 0, 0},         {"", false, 0, 0, 0},       {"0.9,3", false, 0, 0, 0},
      {"-1,3", false, 0, 0, 0},        {"-0.5,3", false, 0, 0, 0}, {"1e30,2", false, 0, 0, 0},
      {"1k,2", false, 0, 0, 0},        {"3", false, 0, 0, 0},      {"3 5", false, 0, 0, 0},
  };
  const Records refusal{MARGIN_PROMPT, lit(R"( \e[31mMargin limits exceeded...check and retry)"),
                        lit(R"( \e[37m)"), MARGIN_PROMPT};
  for (const auto& c : cases) {
    auto s = fresh_session();
    // A refused answer asks again; the second answer, 2,4, is then taken.
    ScriptedConsole sc(std::string(c.typed) + "\n2,4\n");
    set_margins(*s, sc.con);
    EXPECT_EQ(sc.records(), c.accepted ? Records{MARGIN_PROMPT} : refusal) << c.typed;
    const int top = c.accepted ? c.top : 2, left = c.accepted ? c.left : 4;
    const int lines = c.accepted ? c.lines : 53;
    EXPECT_EQ(s->output.topMargin, top) << c.typed;
    EXPECT_EQ(s->output.leftMargin, left) << c.typed;
    EXPECT_EQ(s->output.linesPerPage, lines) << c.typed;
  }
}

TEST_F(SessionCommandsTest, MarginsLeftOnlyByAcceptableOnesOrTheEndOfInput) {
  run("mar\n0,5\n6,8\n\n6,7\ndia\nexi\n");
  EXPECT_EQ(replies_to("mar"), (Records{"  ", MARGIN_PROMPT}));
  EXPECT_EQ(replies_to("6,7"), Records{});  // the command prompt follows at once
  EXPECT_EQ(count_records(log(), MARGIN_PROMPT), 4);

  auto s = fresh_session();
  ScriptedConsole sc("0,5\n");
  EXPECT_THROW(set_margins(*s, sc.con), EndOfInput);
  EXPECT_EQ(s->output.topMargin, 3);
  EXPECT_EQ(s->output.leftMargin, 5);
  EXPECT_EQ(s->output.linesPerPage, 51);

  run("mar\n9,9\n");  // ends as exi does
  const std::string tail = std::string(26, ' ') + "Thank you for using CIRQ  :)\n";
  EXPECT_EQ(screen().substr(screen().size() - tail.size()), tail);
}

TEST_F(SessionCommandsTest, SettingsOnTheScreenBeforeAnySweep) {
  run("on\nset\noff\nexi\n");
  const Records shown = replies_to("set");
  ASSERT_GE(shown.size(), 3u);
  // Only the opening records are compared here; the summary after them is merely required not to
  // reach the printer.
  EXPECT_EQ(Records(shown.begin(), shown.begin() + 3), (Records{"  ", lit(R"( \e[42m)"), "  "}));
  EXPECT_EQ(printer_records(log()), 0);
}

TEST(NewCircuit, EmptiesTheListAndKeepsTheRest) {
  auto s = fresh_session();
  FakePlatform sys;
  s->circuit.branch_count = 7;
  s->circuit.circuit_name = "FILTER1";
  s->circuit.remarks = "third order";
  s->sweep.zeroDbReference = 0.5f;
  s->sweep.sweepCount = 11;
  s->output.selectedOutput = Unit::Printer;
  s->output.currentOutput = Unit::Printer;
  ScriptedConsole sc("end\n");
  new_circuit(*s, sc.con, sys);
  EXPECT_EQ(s->circuit.branch_count, 0);
  EXPECT_EQ(s->circuit.circuit_name.trimmed(), "FILTER1");
  EXPECT_EQ(s->circuit.remarks.trimmed(), "third order");
  EXPECT_EQ(s->sweep.zeroDbReference, 0.5f);
  EXPECT_EQ(s->sweep.sweepCount, 11);
  EXPECT_EQ(s->output.currentOutput, Unit::Screen);
  EXPECT_EQ(s->output.selectedOutput, Unit::Printer);
}

TEST_F(SessionCommandsTest, PrinterOnAndOffRepeatedChangeNothing) {
  write_file("CIRQ.PRN", "earlier run\n");
  auto s = fresh_session();
  ScriptedConsole sc;
  printer_on(*s, sc.con, platform);
  EXPECT_EQ(s->output.selectedOutput, Unit::Printer);
  sc.con.write(Unit::Printer, " first");
  printer_on(*s, sc.con, platform);  // still the same file, nothing reopened or lost
  EXPECT_EQ(s->output.selectedOutput, Unit::Printer);
  sc.con.write(Unit::Printer, " second");
  printer_off(*s, sc.con);
  EXPECT_EQ(s->output.selectedOutput, Unit::Screen);
  EXPECT_FALSE(sc.con.printer_attached());
  printer_off(*s, sc.con);
  EXPECT_EQ(s->output.selectedOutput, Unit::Screen);
  EXPECT_EQ(sc.records(), (Records{" first", " second"}));  // no messages
  EXPECT_EQ(file("CIRQ.PRN"), "earlier run\nfirst\nsecond\n");
  EXPECT_EQ(sc.out.str(), "");

  run("on\non\ndia\noff\noff\ndia\nexi\n");
  for (const char* typed : {"on", "off"}) {
    EXPECT_EQ(replies_to(typed), Records{"  "}) << typed;
    EXPECT_EQ(replies_to(typed, 2), Records{"  "}) << typed;
  }
  EXPECT_EQ(count_records(log(), PRINTER_PROMPT), 3);
  EXPECT_EQ(count_records(log(), SCREEN_PROMPT), 4);
}

TEST_F(SessionCommandsTest, PrinterThatCannotBeOpenedLeavesTheScreen) {
  platform.printer_fails = true;
  run("on\ndia\non\noff\nexi\n");
  const Records refused{
      "  ",
      lit(R"( \e[31m Error...unable to open printer file CIRQ.PRN (Permission denied), output stays on screen)")};
  EXPECT_EQ(replies_to("on"), refused);
  EXPECT_EQ(replies_to("on", 2), refused);
  EXPECT_EQ(count_records(log(), PRINTER_PROMPT), 0);
  EXPECT_EQ(count_records(log(), SCREEN_PROMPT), 5);
  EXPECT_FALSE(std::filesystem::exists("CIRQ.PRN"));

  // The real printer file, where a folder of that name stands in the way.
  std::filesystem::create_directory("CIRQ.PRN");
  SystemPlatform sys;
  auto s = fresh_session();
  ScriptedConsole sc;
  printer_on(*s, sc.con, sys);
  EXPECT_EQ(s->output.selectedOutput, Unit::Screen);
  EXPECT_FALSE(sc.con.printer_attached());
  EXPECT_EQ(
      sc.records(),
      Records{lit(
          R"( \e[31m Error...unable to open printer file CIRQ.PRN (Is a directory), output stays on screen)")});
}

TEST_F(SessionCommandsTest, APrinterFileThatIsNoRegularFileIsRefusedWithoutWaiting) {
  // A named pipe without a reader held on until one came; with one, pages went into it.
  const Records refused{
      "  ",
      lit(R"( \e[31m Error...unable to open printer file CIRQ.PRN (not a regular file), output stays on screen)")};
  ASSERT_EQ(mkfifo("CIRQ.PRN", 0600), 0);
  // Should the open wait for a reader, one comes, so that the test fails instead of hanging.
  std::atomic<bool> done{false};
  std::thread reader_to_come([&] {
    while (!done) {
      const int fd = open("CIRQ.PRN", O_RDONLY | O_NONBLOCK);
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      if (fd >= 0) close(fd);
    }
  });
  run("on\ndia\nexi\n");
  done = true;
  reader_to_come.join();
  EXPECT_EQ(replies_to("on"), refused);
  EXPECT_EQ(count_records(log(), PRINTER_PROMPT), 0);
  // With a reader, the pipe opens at once and is refused all the same.
  const int reader = open("CIRQ.PRN", O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  run("on\nexi\n");
  EXPECT_EQ(replies_to("on"), refused);
  close(reader);
  // A link to a device as well.
  std::filesystem::remove("CIRQ.PRN");
  std::filesystem::create_symlink("/dev/null", "CIRQ.PRN");
  run("on\nexi\n");
  EXPECT_EQ(replies_to("on"), refused);
}

}  // namespace
