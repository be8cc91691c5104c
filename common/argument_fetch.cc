// Argument fetch: the prompts with their rulers and overprinted labels.
#include "common/argument_fetch.h"

#include <string>

#include "common/command_table.h"
#include "common/console.h"

namespace {

// The bars of the ruler and of the label frame the entry field that follows the label.
const std::string RULER = " " + std::string(68, ' ') + "|";

// Reads 48 characters, the width of CommandArgument::text, so the result can be assigned to it
// directly.
FixedText<48> ask(Console& con, std::string_view prompt) {
  con.prompt(prompt);
  return con.read_line<48>();
}

// The ruler must go out first, since the label is laid over it: the ruler's bar is in column 70,
// and the label's own bar opens the field.
FixedText<48> ask_with_ruler(Console& con, std::string_view label) {
  con.say(RULER);
  return ask(con, label);
}

}  // namespace

// Although a is const, its text member is a reference, so the assignments below reach the caller's
// buffer.
void fetch_argument(const CommandArgument& a, Console& con) {
  const bool named = a.secondWordPresent;
  // The index counts only when a second word is present. A word that is no number leaves this
  // false, so nod and dbr prompt even then.
  const bool number_given = named && a.secondWordIndex == -100;
  switch (a.command) {
    case cmd::MOD:
    case cmd::CHA:
    case cmd::INS:
    case cmd::DEL:
    case cmd::OPE:
    case cmd::CLO: {
      // Indexed by distance from cmd::MOD, so the six command codes must stay consecutive in this
      // order; CHA gives 1, "  Change".
      static constexpr std::string_view VERB[] = {"  Modify", "  Change", "  Insert",
                                                  "  Delete", "    Open", "   Close"};
      if (!named) {
        a.text = ask(con, std::string(VERB[a.command - cmd::MOD]) + " branch: ");
      }
      break;
    }
    case cmd::REM:
      if (!named) a.text = ask_with_ruler(con, "+        Remark Line |");
      break;
    case cmd::NAM:
      // This label's bar falls in column 61, which leaves eight columns before the ruler's bar.
      if (!named) a.text = ask_with_ruler(con, "+ " + std::string(26, ' ') + "New circuit name within program |");
      break;
    case cmd::DRI:
    case cmd::DIR:
      if (!named) a.text = ask_with_ruler(con, "+Drive:\\Directory(s) |");
      break;
    case cmd::NOD:
      if (!number_given) a.text = ask(con, "  Solution Node Number: ");
      break;
    case cmd::DBR:
      if (!number_given) a.text = ask(con, "  Zero-db Reference Voltage: ");
      break;
    default:
      break;
  }
}
