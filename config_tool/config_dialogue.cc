// The configuration dialogue: questions about the machine, the summary, the rename instruction
// and the writing of CIRQ.CFG.
#include "config_tool/config_dialogue.h"

#include <cctype>
#include <string>
#include <string_view>

#include "common/ansi.h"
#include "common/atomic_file.h"
#include "common/console.h"
#include "common/platform.h"
#include "common/shared_texts.h"
#include "common/shell_line.h"
#include "common/text_format.h"
#include "config_tool/config_writer.h"

namespace {

// Asks about the machine on a console and writes the matching CIRQ.CFG. run_cirqcfg wraps
// run_dialogue, where each round takes a clock reading, fills an Answers and ends at the summary;
// a rejected summary starts another round. The writing comes after the last question, so an
// EndOfInput thrown while waiting for an answer leaves the disk as it was. The clock check
// compares readings taken in a fixed order: at the start of the round, at the check, and after the
// pause if there is one.
constexpr const char* CONFIG_FILE = "CIRQ.CFG";

// What the answers say about the machine; only the coprocessor shapes the file.
struct Answers {
  // Used in the summary only, like clock below.
  bool colour = false;
  bool coprocessor = false;
  bool clock = false;
};

// Ranges from 0 to 86399 within a day, so it falls back at midnight: 9:05:30 gives 32400 + 300 +
// 30 = 32730.
int seconds_of_day(const DateTime& t) { return 3600 * t.hour + 60 * t.minute + t.second; }

// Writes the message and nothing else; the caller has to return by itself.
void stop(Console& con) { con.say(std::string(" ") + std::string(texts::PROGRAM_STOPPED)); }

// Leaves the dialogue for the system: the message, then one typed line. A blank line runs
// nothing; the word COMMAND starts a shell the user stays in until leaving it with exit; any
// other line is run as one command.
void pause(Console& con, Platform& sys, std::string_view message) {
  // The message is left open and flushed, so it is on the screen while the program waits for the
  // line.
  con.prompt(message);
  con.flush();
  std::string line;
  const bool runs = read_shell_line(con, line);
  con.flush();  // the echoed line comes before whatever the command writes
  // A line holding a NUL character ends here: it is refused and nothing runs.
  if (!runs) return;
  const std::size_t first = line.find_first_not_of(" \t");
  if (first == std::string::npos) return;
  const std::size_t last = line.find_last_not_of(" \t");
  // The trimmed, upper-cased copy serves the comparison only; the command is run from the line as
  // typed.
  std::string word = line.substr(first, last - first + 1);
  // toupper is undefined for negative values, hence the step through unsigned char.
  for (char& c : word) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  // The whole trimmed line must match: " command " starts a shell, while "command /c probe" is run
  // as a command.
  if (word == "COMMAND") {
    sys.run_nested_shell();
  } else {
    sys.run_command(line);
  }
}

// Title and colour question: true when the user sees the colours.
bool ask_colour(Console& con) {
  con.say(" " ANSI_CLEAR_TO_END ANSI_RESET ANSI_BOLD "               " ANSI_YELLOW
          "C I R Q Configuration and Installation Program");
  con.say("                                " ANSI_GREEN "31 January 1994" ANSI_WHITE);
  for (int i = 0; i < 3; ++i) con.say("  ");
  con.prompt("  Can you see the title in yellow and green? [Y/N] ");
  // Any answer but Y or N, a blank line included, repeats the short prompt below and not the
  // title.
  for (;;) {
    const int answer = con.read_answer_letter();
    if (answer == 'Y') return true;
    // N does not end the program; it adds this advice and changes one line of the summary.
    if (answer == 'N') {
      con.say("0  If you have a color display, but do not see it, you may need to install");
      con.say("   ANSI.SYS as a Device statement in your CONFIG.SYS file in the root");
      con.say("   directory.  Please read Appendix C (Configure) in the CIRQ documentation");
      return false;
    }
    con.prompt("  Please answer \"Y\" or \"N\"... ");
  }
}

// Returns no result: whatever the user learns from the test program comes back through the
// questions, which the caller asks again.
void processor_test(Console& con, Platform& sys) {
  con.say("0  You can run PROBE, a read-only test program, to find out which");
  con.say("   Central Processor Unit (CPU) is installed and whether or not there");
  con.say("   is a Numerical coprocessor or FPU (Floating-Point Unit) installed.");
  con.say("   If you have a 386DX or 486DX CPU, the Numerical coproccessor is built");
  con.say("   into the CPU.  This will be a drop to DOS level and require you to");
  con.say("   enter \"PROBE\" at the DOS prompt; when the PROBE program is finished,");
  con.say("   it will return to CIRQCFG automatically.  If you enter something else");
  con.say("   by mistake and remain in DOS, just enter \"EXIT\" to return to CIRQCFG.");
  pause(con, sys, "   ...enter PROBE");
}

// The processor and coprocessor questions. False when the processor is an 8088: the program
// then stops.
bool ask_processor(Console& con, Platform& sys, bool& coprocessor) {
  // Comes round again after an unknown processor, a letter not offered, or an unknown coprocessor;
  // the two returns are the only normal ways out.
  for (;;) {
    con.say("0  Please enter the Letter corresponding to your CPU");
    con.say("     A.   8088");
    con.say("     B.   8086");
    con.say("     C.  80186");
    con.say("     D.  80286");
    con.say("     E.  80386");
    con.say("     F.  80486");
    con.say("     G.  Do not know...");
    con.prompt("     ");
    const int cpu = con.read_answer_letter();
    // Returns with coprocessor unset, so the caller must not go on to the summary.
    if (cpu == 'A') {
      con.say("0  CIRQ will not run properly with an 8088 CPU...");
      con.say("   Configuration program is terminated.  You may re-run  CIRQCFG on");
      con.say("   another computer which has an 80x86 Central Processing Unit (CPU)");
      return false;
    }
    if (cpu == 'G') {
      processor_test(con, sys);
      continue;
    }
    // A and G are dealt with above, so B to F pass. Which of them was typed is not kept.
    if (cpu < 'B' || cpu > 'F') {
      con.prompt("  Please answer with LETTER indicated");
      continue;
    }
    for (;;) {
      con.say("0  Please enter the Letter corresponding to your computer system ability");
      con.say("   to handle numerical calculations:");
      con.say("     A.  Numerical coprocessor (80x87) installed, or,");
      con.say("     B.  CPU has a \"DX\" suffix such as 386DX or 486DX");
      con.say("     C.  NO numerical coprocessor.");
      con.say("     D.  Do not know...");
      con.prompt("     ");
      const int fpu = con.read_answer_letter();
      if (fpu == 'A' || fpu == 'B' || fpu == 'C') {
        // A and B both mean a coprocessor is present; only C clears the flag.
        coprocessor = fpu != 'C';
        return true;
      }
      // Leaves the inner loop only, which leads to the test and then back to the processor
      // question.
      if (fpu == 'D') break;
      // A letter not offered repeats the coprocessor question alone; the processor answer stands.
      con.say("   Please enter LETTER...");
    }
    // Not knowing the coprocessor puts the processor in doubt too: both are asked again.
    processor_test(con, sys);
  }
}

// The calendar-clock check: true when the clock works or the user has set it.
bool check_clock(Console& con, Platform& sys, const DateTime& start) {
  // Kept for the comparison after the pause, which needs the time just before the user could set
  // the clock.
  const DateTime before = sys.now();
  if (clock_has_advanced(start, before)) return true;
  con.say("0  The calendar-clock does not appear to be working.  CIRQ does a lot");
  con.say("   of \"time-stamping\" of analysis-solutions and circuit lists.  It is");
  con.say("   to your advantage if the calendar-clock is operating as a form of");
  con.say("   record-keeping when using CIRQ.  If you can reset your calendar-");
  con.prompt("   clock, do you wish to do so now?  [y/N] ");
  // Declining is the default: a blank line leaves the clock marked as not working.
  if (con.read_answer_letter() != 'Y') return false;
  con.say("0  CIRQCFG will temporarily drop to DOS level so that you can reset the");
  con.say("   calendar-clock with DOS commands.  Entering \"EXIT\" at DOS level will");
  con.say("   return you to CIRQCFG...");
  pause(con, sys, "   ...dropping to DOS...");
  // This reading must come after the pause, since it is the one that shows the change.
  if (clock_was_set(start, before, sys.now())) return true;
  con.say("0  There is no indicated change in time.  CIRQCFG has to assume your calendar-");
  con.say("   clock is not working properly.  Sorry about that...");
  return false;
}

// The summary: true when the user accepts it.
bool confirm(Console& con, const Answers& a) {
  con.say("0   According to your answers, your system has -");
  // The two alternatives are equally wide here and in the next two lines, so the summary keeps its
  // columns.
  con.say(std::string("      An 80x86 CPU, ") + (a.coprocessor ? " a" : "no") +
          " numeric coprocessor,");
  con.say(std::string("      ") + (a.colour ? "  " : "No") + " Screen color display,");
  con.say(std::string("      ") + (a.clock ? " a" : "No") + " Calendar-clock...");
  con.say("  ");
  con.prompt("      Is that correct? [Y/n] ");
  // Only N rejects; a blank line or another letter accepts.
  return con.read_answer_letter() != 'N';
}

// Shown before the file is written, so the user sees it even when the writing then fails.
void rename_instruction(Console& con, bool coprocessor) {
  con.say("0  Important:  After CIRQCFG has written the .CFG file and returned to DOS,");
  con.say("   you must rename the .EXE file as follows:");
  con.say("  ");
  con.say(std::string("           RENAME  ") + (coprocessor ? "CIRQN" : "CIRQS") +
          ".EXE  CIRQ.EXE");
  con.say("  ");
  con.say("   This allows you to keep CIRQS.EXE and CIRQN.EXE in safe storage elsewhere");
  con.say("   while keeping CIRQ.EXE, CIRQ.CFG, and (if desired) both .HLP files in");
  con.say("   your working directory.");
  con.say("  ");
  if (coprocessor) {
    con.say("   Note:  If you attempt to use the Numeric coprocessor version in a");
    con.say("   computer that does not have a numeric coprocessor, that computer");
    con.say("   will \"hang\" and that version of CIRQ will not work there.");
    con.say("  ");
  }
}

void write_file(Console& con, FileSystem& files, const ConfigFileBytes& bytes) {
  const ConfigWriteResult result = write_config_file(files, CONFIG_FILE, bytes);
  if (result.failure == ConfigWriteResult::Failure::None) {
    // An error code without a failure still counts as written: the warning comes first, then the
    // usual message.
    if (result.error != 0) con.say("  " + unconfirmed_write_warning(result.error));
    con.say("         CIRQ.CFG written...");
    return;
  }
  const char* stage = result.failure == ConfigWriteResult::Failure::Opening ? "opening" : "writing";
  // The code is padded to five places, so 21 appears as three blanks and 21.
  con.say(std::string("  Error ") + stage +
          " CFG file, error code = " + format_int(result.error, 5));
  stop(con);
}

void run_dialogue(Console& con, Platform& sys) {
  Answers a;
  for (;;) {
    // Taken anew each round, before the first question, so the clock check measures the time spent
    // on this round's answers.
    const DateTime start = sys.now();
    a.colour = ask_colour(con);
    // Nothing has been written when an 8088 ends the dialogue here, so an existing file stays.
    if (!ask_processor(con, sys, a.coprocessor)) {
      stop(con);
      return;
    }
    a.clock = check_clock(con, sys, start);
    // Each field of the answers is set again in the next round, so nothing of a rejected round
    // survives.
    if (confirm(con, a)) break;
  }
  const ConfigFileBytes bytes = build_config_file(a.coprocessor);
  rename_instruction(con, a.coprocessor);
  write_file(con, sys.files(), bytes);
}

}  // namespace

// Fields are compared one by one, since a later date can have a smaller time, day or month. From
// 23:59:59 on 31 March to 0:00:01 on 1 April only the month has grown, and that is enough. The
// year limit looks at the later reading alone.
bool clock_has_advanced(const DateTime& start, const DateTime& now) {
  if (now.year < 1981) return false;
  // A later year counts as well, so that a check that spans New Year's midnight still passes.
  return seconds_of_day(now) > seconds_of_day(start) || now.day > start.day ||
         now.month > start.month || now.year > start.year;
}

// A later time of day is enough whatever the date: after 9:05:00 on day 3, 10:00:00 on day 1
// counts. An earlier one needs a day above the start's: 8:00:00 counts on day 4 but not on day 3.
bool clock_was_set(const DateTime& start, const DateTime& before_pause,
                   const DateTime& after_pause) {
  const int before = seconds_of_day(before_pause);
  const int after = seconds_of_day(after_pause);
  return after > before || (after < before && after_pause.day > start.day);
}

// The status is 0 for a stop or a failed write too, so a caller can't tell these apart by it.
// Exceptions other than the end of input pass through.
int run_cirqcfg(Console& con, Platform& sys) {
  try {
    run_dialogue(con, sys);
  } catch (const EndOfInput&) {
    con.finish();  // the question left open keeps its line; the stop comes on the next
    stop(con);
  }
  con.finish();
  return 0;
}

// The console lives for this one call and only borrows the two streams.
int run_cirqcfg(std::istream& in, std::ostream& out, Platform& sys, bool echo_input) {
  Console con(in, out, echo_input);
  return run_cirqcfg(con, sys);
}
