// The argument of a command: taken from the command line or prompted for.
#ifndef CIRQ_COMMON_ARGUMENT_FETCH_H
#define CIRQ_COMMON_ARGUMENT_FETCH_H

#include <cstdint>

#include "common/fixed_text.h"

class Console;

// What the command line gave a command: its index in the command table, whether a second word
// followed (and its lookup value, -100 for a number) and the text taken as its argument.
struct CommandArgument {
  std::int16_t command = 0;
  bool secondWordPresent = false;
  std::int16_t secondWordIndex = 0;
  FixedText<48>& text;
};

// The command line as the command loop splits it: the typed line, its first word and the
// command it names, and the second word (or the rest of the line) taken as the argument.
struct CommandLineFields {
  FixedText<64> commandLine;
  FixedText<48> firstWord;
  FixedText<48> argumentText;
  std::int16_t commandIndex = 0;
  std::int16_t secondWordIndex = 0;
  bool secondWordPresent = false;
};

// The command line's argument fields, for the argument fetch.
inline CommandArgument command_argument(CommandLineFields& f) {
  return {f.commandIndex, f.secondWordPresent, f.secondWordIndex, f.argumentText};
}

// For the command a.command, leaves its argument in a.text, prompting when the command line
// carried none:
//   mod cha ins del ope clo  "  Modify branch: " and the like (no second word)
//   rem nam dri dir          a ruler and an overprinted label
//   nod dbr                  "  Solution Node Number: ", "  Zero-db Reference Voltage: "
//                            (no second word, or one that is not a number)
void fetch_argument(const CommandArgument& a, Console& con);

#endif  // CIRQ_COMMON_ARGUMENT_FETCH_H
