// Argument fetch: the prompts with their rulers and overprinted labels.
#include "session/argument_fetch.h"

#include <string>

#include "session/command_table.h"
#include "session/console.h"
#include "session/session_record.h"

namespace {

// The bars of the ruler and of the label frame the entry field that follows the label.
const std::string RULER = " " + std::string(68, ' ') + "|";

FixedText<48> ask(Console& con, std::string_view prompt) {
  con.prompt(prompt);
  return con.read_line<48>();
}

// The ruler has to go out first: the label starts with "+", which prints it over the line just
// written.
FixedText<48> ask_with_ruler(Console& con, std::string_view label) {
  con.say(RULER);
  return ask(con, label);
}

}  // namespace

void fetch_argument(SessionRecord& s, Console& con) {
  const bool named = s.secondWordPresent;
  // -100 is the lookup result for a second word that is a number.
  const bool number_given = named && s.secondWordIndex == -100;
  switch (s.commandIndex) {
    case cmd::MOD:
    case cmd::CHA:
    case cmd::INS:
    case cmd::DEL:
    case cmd::OPE:
    case cmd::CLO: {
      // Indexed by the distance from cmd::MOD, so these six commands must stay consecutive and in
      // this order in the command table.
      static constexpr std::string_view VERB[] = {"  Modify", "  Change", "  Insert",
                                                  "  Delete", "    Open", "   Close"};
      if (!named) {
        s.argumentText = ask(con, std::string(VERB[s.commandIndex - cmd::MOD]) + " branch: ");
      }
      break;
    }
    case cmd::REM:
      if (!named) s.argumentText = ask_with_ruler(con, "+        Remark Line |");
      s.circuit.remarks = s.argumentText;
      break;
    case cmd::NAM:
      // The label's bar is in column 61 and the ruler's in column 70, which leaves the 8 columns
      // that a circuit name keeps.
      if (!named) s.argumentText = ask_with_ruler(con, "+ " + std::string(26, ' ') + "New circuit name within program |");
      s.circuit.circuit_name = s.argumentText.columns(1, 8);
      break;
    case cmd::DRI:
    case cmd::DIR:
      if (!named) s.argumentText = ask_with_ruler(con, "+Drive:\\Directory(s) |");
      s.dataDirectory = s.argumentText;
      break;
    case cmd::NOD:
      // A second word that is not a number is dropped here and replaced by the answer.
      if (!number_given) s.argumentText = ask(con, "  Solution Node Number: ");
      break;
    case cmd::DBR:
      if (!number_given) s.argumentText = ask(con, "  Zero-db Reference Voltage: ");
      break;
    default:
      break;
  }
}
