// One pass of the loop: the prompt, the command line split into two words, and the dispatch
// through the command table.
#include "session/command_loop.h"

#include <string>

#include "common/ansi.h"
#include "common/command_table.h"
#include "common/console.h"
#include "session/commands.h"
#include "session/session_commands.h"
#include "session/session_record.h"
#include "session/session_texts.h"

namespace {

struct Word {
  std::size_t start = 0;  // 1-based column; 0 when there is no complete word
  std::size_t end = 0;    // column of the blank that ends it
};

// Locates the first two words of the command line. A word that runs up to column 64 without a
// following blank has no end and is not taken.
void split_words(const FixedText<64>& line, Word& first, Word& second) {
  Word* words[2] = {&first, &second};
  int found = 0;
  // Starting as if after a blank lets a word begin in column 1.
  char previous = ' ';
  std::size_t start = 0;
  for (std::size_t c = 1; c <= 64 && found < 2; ++c) {
    const char ch = line.col(c);
    if (ch != ' ' && previous == ' ') start = c;
    // A word is stored only when its closing blank is met. "pri fre" gives {1, 4} and {5, 8}, the
    // second ended by the blank padding after the typed text.
    if (ch == ' ' && previous != ' ' && start != 0) {
      *words[found++] = Word{start, c};
      start = 0;
    }
    previous = ch;
  }
}

// The rest of the typed line from the first column of the second word, cut at 48 characters.
FixedText<48> rest_of_line(const FixedText<64>& line, const Word& second) {
  // The second word must be present, as its start is used as a column. For "rem low pass filter"
  // it is 5 and the result is "low pass filter", where argumentText held just "low".
  return FixedText<48>(line.columns(second.start, line.length()));
}

}  // namespace

bool carry_out_command(SessionRecord& s, Console& con, Platform& sys) {
  CommandLineFields& line = s.command;
  line.firstWord.clear();
  line.argumentText.clear();
  line.commandIndex = 0;
  line.secondWordIndex = 0;
  line.secondWordPresent = false;
  if (line.commandLine.length() == 0) return true;

  Word first, second;
  split_words(line.commandLine, first, second);
  if (first.start != 0) {
    line.firstWord = line.commandLine.columns(first.start, first.end - 1);
    line.commandIndex = word_lookup(line.firstWord);
  }
  if (second.start != 0) {
    line.argumentText = line.commandLine.columns(second.start, second.end - 1);
    line.secondWordPresent = true;
  }

  const Command* command = find_command(line.commandIndex);
  bool improper = command == nullptr;
  if (command != nullptr && command->looks_at_second_word && line.secondWordPresent) {
    line.secondWordIndex = word_lookup(line.argumentText);
    improper = line.secondWordIndex == command->word;
  }
  if (improper) {
    con.say(std::string(texts::IMPROPER_COMMAND) + std::string(s.config.messageSuffix.view()));
    return true;
  }
  const FixedText<48> rest =
      second.start != 0 ? rest_of_line(line.commandLine, second) : FixedText<48>();
  return command->handler({s, con, sys, rest, second.start}, *command);
}

void run_command_loop(SessionRecord& s, Console& con, Platform& sys,
                      const CommandObserver& after_each) {
  for (;;) {
    s.change.editMode = EditMode::None;
    check_printer(s, con);
    s.output.currentOutput = s.output.selectedOutput;
    if (s.output.currentOutput == Unit::Screen) {
      con.say(" " ANSI_BOLD ANSI_ON_BLACK ANSI_YELLOW);
      con.prompt(" " + std::string(s.config.promptText.columns(1, 7)) + " " ANSI_WHITE);
    } else {
      con.say(" " ANSI_BOLD ANSI_ON_BLUE ANSI_WHITE);
      con.prompt(" " + std::string(s.config.printerPromptText.columns(1, 7)) + " " ANSI_ON_BLACK);
    }
    s.command.commandLine = con.read_line<64>();
    con.say("  ");
    const bool go_on = carry_out_command(s, con, sys);
    if (after_each) after_each(s);
    if (!go_on) return;
  }
}
