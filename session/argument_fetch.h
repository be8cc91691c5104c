// The argument of a command: taken from the command line or prompted for.
#ifndef CIRQ_SESSION_ARGUMENT_FETCH_H
#define CIRQ_SESSION_ARGUMENT_FETCH_H

class Console;
struct SessionRecord;

// For the command in s.commandIndex, leaves its argument in s.argumentText, prompting when the
// command line carried none:
//   mod cha ins del ope clo  "  Modify branch: " and the like (no second word)
//   rem nam dri dir          a ruler and an overprinted label; the answer (or the rest of the
//                            line) becomes remarks, circuit_name (8 characters), dataDirectory
//   nod dbr                  "  Solution Node Number: ", "  Zero-db Reference Voltage: "
//                            (no second word, or one that is not a number)
void fetch_argument(SessionRecord& s, Console& con);

#endif  // CIRQ_SESSION_ARGUMENT_FETCH_H
