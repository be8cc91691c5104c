// The command loop: lookup, refusals, messages, argument fetch, end of input.
#include "session/command_loop.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "analysis/nodal_solver.h"
#include "common/command_table.h"
#include "tests/session_fixture.h"
#include "tests/support/test_circuit.h"

namespace {

// Types lines at the command loop and compares the records written in reply. The first group of
// tests runs the whole loop, prompt and reading included, and looks up the reply to a line by the
// text typed. The Carried tests hand one line at a time to carry_out_command and then look at the
// fields left in the session record. The last test keeps one record and one console over a series
// of requests, because it counts how often a stored solution has to be computed again.
const std::string IMPROPER = lit(R"(   \e[31m Improper command...check and retry)");
const std::string NOT_IMPLEMENTED = lit(R"( \e[44m Command not implemented this version \e[40m)");
const std::string SIGSHAPE = "  SIGSHAPE program must be used separately.";
const std::string NO_CIRCUIT = lit(R"(   \e[35mNo circuit installed...)");

using LoopTest = SessionTest;

// The refusals come from two places. "nod nod" and "fre fre" repeat the command's own word, so
// carry_out_command refuses them before the handler runs, and "nod nod" is improper although no
// circuit is installed. "plo pri" does reach its handler, which finds no quantity for pri.
TEST_F(LoopTest, RepliesWithoutACircuit) {
  const struct {
    const char* typed;
    // What follows the blank record that the loop writes after reading a line.
    Records reply;
  } cases[] = {
      {"dia", {"  No diagnostics this time..."}},
      {"xyz", {IMPROPER}},
      {"f1", {IMPROPER}},
      {"12", {IMPROPER}},
      {"pri", {IMPROPER}},
      {"pri 5", {IMPROPER}},
      {"pri plo", {IMPROPER}},
      {"plo pri", {IMPROPER}},
      {"pri pri", {IMPROPER}},
      {"fre fre", {IMPROPER}},
      {"nod nod", {IMPROPER}},
      {"rem remember the input filter", {IMPROPER}},
      {"fx", {IMPROPER}},
      {"frx", {IMPROPER}},
      {"per", {NOT_IMPLEMENTED}},
      {"tu", {NOT_IMPLEMENTED}},
      {"va", {NOT_IMPLEMENTED}},
      {"opt", {NOT_IMPLEMENTED}},
      {"ite", {NOT_IMPLEMENTED}},
      {"spe", {NOT_IMPLEMENTED}},
      {"t", {NOT_IMPLEMENTED}},
      {"env", {NOT_IMPLEMENTED}},
      {"prs", {SIGSHAPE, NOT_IMPLEMENTED}},
      {"pls", {SIGSHAPE, NOT_IMPLEMENTED}},
      {"pri spe", {SIGSHAPE, NOT_IMPLEMENTED}},
      {"plo env", {SIGSHAPE, NOT_IMPLEMENTED}},
      {"pri tim", {SIGSHAPE, NOT_IMPLEMENTED}},
      {"get", {SIGSHAPE, NOT_IMPLEMENTED}},
      {"~", {SIGSHAPE, NOT_IMPLEMENTED}},
      {"cha", {NO_CIRCUIT}},
      {"mod 1", {NO_CIRCUIT}},
      {"ins", {NO_CIRCUIT}},
      {"del 3", {NO_CIRCUIT}},
      {"o", {NO_CIRCUIT}},
      {"clo", {NO_CIRCUIT}},
      {"nod 3", {NO_CIRCUIT}},
      {"lis", {NO_CIRCUIT}},
      {"prf", {NO_CIRCUIT}},
      {"plz", {NO_CIRCUIT}},
      {"PRI FRE", {NO_CIRCUIT}},
      {"Pri fre", {NO_CIRCUIT}},
      {"print frequency", {NO_CIRCUIT}},
      {"p f", {NO_CIRCUIT}},
      {"fre pri", {NO_CIRCUIT}},
      {"imp plo", {NO_CIRCUIT}},
  };
  for (const auto& c : cases) {
    // The exi ends the run; its own records are filed under "exi" and do not disturb the
    // comparison.
    run(std::string(c.typed) + "\nexi\n");
    Records expected{"  "};
    expected.insert(expected.end(), c.reply.begin(), c.reply.end());
    EXPECT_EQ(replies_to(c.typed), expected) << c.typed;
  }
}

TEST_F(LoopTest, PromptsAndTheirColours) {
  run("\n   \ndia\nexi\n");
  // Empty lines are ignored without a message; every pass prompts again.
  EXPECT_EQ(replies_to(""), Records{"  "});
  // A line of blanks must count as length 0: carry_out_command returns early for that, while a
  // line with length but no word would go on to the table lookup.
  EXPECT_EQ(replies_to("   "), Records{"  "});
  int prompts = 0;
  for (const auto& e : log()) {
    // The loop pads the prompt text to 7 columns and adds a blank, so the 5 characters of CIRQ>
    // are followed by 2 + 1 = 3 blanks.
    if (!e.input && e.text == lit(R"( CIRQ>   \e[37m)")) {
      EXPECT_TRUE(e.open);
      ++prompts;
    }
  }
  // Four lines were typed: an empty one, a blank one, dia and exi. The loop returns after exi
  // without prompting again.
  EXPECT_EQ(prompts, 4);
}

TEST_F(LoopTest, ExitAndEndOfInputEndTheSameWay) {
  const Records goodbye{"  ", lit(R"( \e[0m\e[2J\e[1m)"), "  ",
                        " " + std::string(26, ' ') + "Thank you for using CIRQ  :)"};
  for (const char* word : {"exi", "qui", "x", "q", "QUIT", "ex"}) {
    // The dia behind the exit word would get a reply if the loop went on reading.
    run(std::string(word) + "\ndia\n");
    EXPECT_EQ(replies_to(word), goodbye) << word;
    EXPECT_TRUE(replies_to("dia").empty()) << word;  // nothing is read after the exit
  }
  run("dia\n");  // end of input at the prompt
  // The first column of a record does not reach the screen: the record "  " arrives as one blank,
  // and the 27 blanks before the thanks arrive as 26.
  const std::string tail = lit(R"(\e[0m\e[2J\e[1m)") + "\n \n" + std::string(26, ' ') + "Thank you for using CIRQ  :)\n";
  EXPECT_EQ(screen().substr(screen().size() - tail.size()), tail);
}

TEST_F(LoopTest, LongLinesAreCutAt64Columns) {
  // A single word filling all 64 columns has no end and is improper.
  const std::string full = std::string(64, 'd');
  // split_words ends a word at a following blank within the 64 columns. Here there is none, so
  // commandIndex stays 0 and no table row is found.
  run(full + "\nexi\n");
  EXPECT_EQ(replies_to(full), (Records{"  ", IMPROPER}));
  // "dia" followed by blanks and text past column 64: the cut line is still "dia".
  const std::string padded = "dia" + std::string(61, ' ') + "ignored";
  run(padded + "\nexi\n");
  // The reply is looked up under the 64 characters kept, not under the whole line typed.
  EXPECT_EQ(replies_to(padded.substr(0, 64)), (Records{"  ", "  No diagnostics this time..."}));
}

TEST_F(LoopTest, ArgumentFetchPromptsWithRulers) {
  const std::string ruler = " " + std::string(68, ' ') + "|";
  // The lines after rem and nam are answers taken by fetch_argument. If a command did not prompt,
  // its answer would be carried out as the next command.
  run("rem\nFirst filter\nnam\nFILTER1\nnod\nexi\n");
  EXPECT_EQ(replies_to("rem"), (Records{"  ", ruler, "+        Remark Line |"}));
  EXPECT_EQ(replies_to("nam"), (Records{"  ", ruler, "+ " + std::string(26, ' ') + "New circuit name within program |"}));
}

// Commands carried out directly on a session record.
struct Carried {
  // One record serves all calls on the same object, so what one line sets is still there for the
  // next.
  std::unique_ptr<SessionRecord> s = fresh_session();
  FakePlatform sys;
  Records reply(const std::string& line, const std::string& input = "") {
    // A new console for each line keeps the returned records to that line alone; input holds the
    // answers to prompts the command may make.
    ScriptedConsole sc(input);
    s->command.commandLine = line;
    carry_out_command(*s, sc.con, sys);
    return sc.records();
  }
};

TEST(CarryOutCommand, RemarkNameAndDirectoryTakeTheRestOfTheLine) {
  Carried c;
  c.reply("rem Input filter, 3rd order");
  EXPECT_EQ(c.s->circuit.remarks.trimmed(), "Input filter, 3rd order");
  c.reply("nam   LOWPASS12 extra");
  // The rest of the line, "LOWPASS12 extra", is cut to the 8 characters of the name.
  EXPECT_EQ(c.s->circuit.circuit_name.trimmed(), "LOWPASS1");
  c.reply("* typed remark");
  EXPECT_EQ(c.s->circuit.remarks.trimmed(), "typed remark");
  const Records prompted = c.reply("rem", "from the prompt");
  EXPECT_EQ(c.s->circuit.remarks.trimmed(), "from the prompt");
  // The ruler and its label. The blank record seen in the loop tests is missing because
  // run_command_loop writes it, not carry_out_command.
  EXPECT_EQ(prompted.size(), 2u);
  c.reply("& /tmp/data");
  EXPECT_EQ(c.s->files.dataDirectory.trimmed().substr(0, 9), "/tmp/data");
}

TEST(CarryOutCommand, IndicesOfBothWords) {
  Carried c;
  c.reply("nod 3");
  EXPECT_EQ(c.s->command.commandIndex, cmd::NOD);
  // A word with a digit is looked up as -100. The indices are set before the handler runs, so they
  // can be checked although no circuit is installed.
  EXPECT_EQ(c.s->command.secondWordIndex, -100);
  EXPECT_EQ(c.s->command.argumentText.trimmed(), "3");
  c.reply("pri imp");
  // The mode and quantity are stored before any output is attempted, so the request leaves them
  // behind even without a circuit.
  EXPECT_EQ(c.s->output.outputMode, OutputMode::Table);
  EXPECT_EQ(c.s->output.quantityCode, Quantity::Impedance);
  c.reply("plo fr");
  EXPECT_EQ(c.s->output.outputMode, OutputMode::Plot);
  EXPECT_EQ(c.s->output.quantityCode, Quantity::FrequencyResponse);
  c.reply("ple");
  EXPECT_EQ(c.s->output.outputMode, OutputMode::Plot);
  EXPECT_EQ(c.s->output.quantityCode, Quantity::Envelope);
  c.reply("prt");
  EXPECT_EQ(c.s->output.outputMode, OutputMode::Table);
  EXPECT_EQ(c.s->output.quantityCode, Quantity::Time);
}

// Output requests through the command loop: a second identical request uses the solution.
TEST(NodalSolver, SecondRequestReusesTheSolution) {
  auto s = fresh_session();
  TestCircuit t(*s);
  t.add(AcCurrentSource, 1, 0, 1e-3f, 0.0f);
  t.add(Resistor, 1, 0, 1000.0f);
  prepare_for_solve(*s);
  ScriptedConsole sc("\n\n\n\n\n\n");  // the plots' form question and limits, taken as offered
  FakePlatform sys;
  const auto solves_for = [&](const char* line) {
    // The console gathers the records of all requests, so counting starts behind those already
    // there.
    const std::size_t before = sc.records().size();
    s->command.commandLine = line;
    carry_out_command(*s, sc.con, sys);
    const Records r = sc.records();
    return std::count(r.begin() + static_cast<long>(before), r.end(), "  Working!");
  };
  EXPECT_EQ(solves_for("fre 10,100,10"), 0);
  EXPECT_EQ(solves_for("prf"), 1);
  EXPECT_EQ(solves_for("prf"), 0);
  // The impedance is plotted from the solution that the frequency response table computed.
  EXPECT_EQ(solves_for("plz"), 0);
  // A new zero-dB reference leaves the solution in use, as the next prf shows.
  EXPECT_EQ(solves_for("dbr 0.5"), 0);
  EXPECT_EQ(solves_for("prf"), 0);
  // Changing the step from 10 to 20 solves nothing by itself; the following prf has to.
  EXPECT_EQ(solves_for("fre 10,100,20"), 0);
  EXPECT_EQ(solves_for("prf"), 1);
  s->change.circuitPending = PendingState::Pending;  // as the check pass leaves it after an edit
  EXPECT_EQ(solves_for("pri imp"), 1);
  s->change.circuitPending = PendingState::Pending;
  EXPECT_EQ(solves_for("prs"), 0);  // answered before any solving
  EXPECT_EQ(sc.records().back(), lit(R"( \e[44m Command not implemented this version \e[40m)"));
  // The refused prs must not use up the pending change, so this plot still solves once.
  EXPECT_EQ(solves_for("plf"), 1);
}

}  // namespace
