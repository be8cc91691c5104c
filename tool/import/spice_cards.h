// The cards of a SPICE netlist as the importer reads them: the title, lines ended by LF, CR LF
// or CR alone, continuation lines joined, comments dropped, .include and .lib read in where
// they stand, and the lines of .control blocks kept apart.
#ifndef CIRQ_TOOL_IMPORT_SPICE_CARDS_H
#define CIRQ_TOOL_IMPORT_SPICE_CARDS_H

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tool/import/parameter_scope.h"
#include "tool/import/spice_number.h"

struct SpiceCard {
  SourcePlace place;                // where the card begins
  std::vector<std::string> fields;  // split at blanks and commas; '=', '(' and ')' fields of their
                                    // own; {...} and '...' kept whole
  std::string text;                 // the card as one line, its comment dropped
};

struct SpiceDeck {
  std::string title;
  std::vector<SpiceCard> cards;    // every card after the title, in order, includes read in
  std::vector<SpiceCard> control;  // the lines inside .control ... .endc
  std::vector<std::string> notes;  // what was read in or skipped, one line each
};

struct DeckError {
  int line = 0;
  std::string reason;
  std::string file;  // empty: the netlist itself
};

// Reads a file named by .include or .lib into text; an empty text on success, otherwise the
// problem ("cannot be read: No such file or directory").
using NetlistFileReader = std::function<std::string(const std::string& path, std::string& text)>;

// Reads the netlist text. path is the netlist's own name: .include and .lib files are found
// relative to the file that names them, at most 8 levels deep; a file that includes itself
// again, a missing file and a missing .lib section are refused with the line that names them.
// The first line is the title; '*' lines and what follows ';' or " $ " are comments; a line
// beginning with '+' continues the card before it; .end ends the netlist.
std::optional<DeckError> read_spice_deck(std::string_view text, const std::string& path,
                                         const NetlistFileReader& read_file, SpiceDeck& deck);

// "line 5" for the netlist itself, "line 5 of sub.inc" for an included file.
std::string place_text(const SourcePlace& place);

#endif  // CIRQ_TOOL_IMPORT_SPICE_CARDS_H
