// The cards of a SPICE netlist as the importer reads them: the title, continuation lines joined,
// comments dropped, and the numbers of SPICE with their scale suffixes.
#ifndef CIRQ_TOOL_IMPORT_SPICE_CARDS_H
#define CIRQ_TOOL_IMPORT_SPICE_CARDS_H

#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct SpiceCard {
  int line = 0;                      // where the card begins, 1-based
  std::vector<std::string> fields;  // split at blanks, commas and '='; '(' and ')' kept apart
};

struct SpiceDeck {
  std::string title;
  std::vector<SpiceCard> cards;     // element cards and the dot cards kept for the importer
  std::vector<std::string> notes;   // what was skipped, one line each
};

struct DeckError {
  int line = 0;
  std::string reason;
};

// Reads the netlist text: the first line is the title; '*' lines and what follows ';' or " $ "
// are comments; a line beginning with '+' continues the card before it; .end ends the deck.
// Analysis and output cards (.ac, .print, .op ...) and .control ... .endc blocks are skipped
// with a note; other dot cards (models, subcircuits, includes, parameters) are refused.
std::optional<DeckError> read_spice_deck(std::string_view text, SpiceDeck& deck);

// A SPICE number: a real with an optional scale suffix (t g meg k m mil u n p f, any case),
// letters after it (units) ignored. Nothing when the text does not begin with a number.
std::optional<double> spice_number(std::string_view text);

// The text in lower case.
std::string lower(std::string_view text);

#endif  // CIRQ_TOOL_IMPORT_SPICE_CARDS_H
