// Reading SPICE cards and numbers.
#include "tool/import/spice_cards.h"

#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>

namespace {

// Cards that choose an analysis or an output: CIRQ's sweep and output are set at its prompt.
constexpr std::array<std::string_view, 22> SKIPPED = {
    ".ac",   ".dc",   ".op",    ".tran",   ".noise", ".print",  ".plot",  ".probe",
    ".save", ".options", ".option", ".opt", ".width", ".temp", ".meas", ".measure",
    ".four", ".tf",   ".sens",  ".pz",     ".disto", ".title"};

// The search for '$' stops at the first ';', so whichever mark comes first cuts the line. The '$'
// needs a blank before it and a blank or the line's end after it: "R1 1 0 5 $ load" gives "R1 1 0
// 5", while "n$1" stays whole.
std::string without_comment(std::string_view line) {
  std::size_t cut = line.size();
  if (const auto semi = line.find(';'); semi != std::string_view::npos) cut = semi;
  // " $ " starts a comment; a '$' inside a word (a node name) does not.
  for (std::size_t i = 0; i + 1 < cut; ++i) {
    if (line[i + 1] == '$' && (line[i] == ' ' || line[i] == '\t') &&
        (i + 2 >= line.size() || line[i + 2] == ' ' || line[i + 2] == '\t')) {
      cut = i;
      break;
    }
  }
  return std::string(line.substr(0, cut));
}

// Runs of separators give no empty fields because flush drops an empty one: "V1 1 0 AC = (1,2)"
// gives V1, 1, 0, AC, (, 1, 2, ). Text made only of separators gives an empty list.
std::vector<std::string> split_card(const std::string& text) {
  std::vector<std::string> fields;
  std::string field;
  const auto flush = [&] {
    if (!field.empty()) fields.push_back(field);
    field.clear();
  };
  for (const char c : text) {
    if (c == ' ' || c == '\t' || c == ',' || c == '=' || c == '\r') {
      flush();
    } else if (c == '(' || c == ')') {
      flush();
      fields.emplace_back(1, c);
    } else {
      field += c;
    }
  }
  flush();
  return fields;
}

bool starts_with(std::string_view text, std::string_view head) { return text.substr(0, head.size()) == head; }

}  // namespace

std::string lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// Scans the longest numeric prefix by hand and gives strtod only that, so forms strtod would also
// take, such as hexadecimal or "inf", are not read as such. Lower-casing first makes "1M" milli,
// like "1m"; mega has to be spelled "meg".
std::optional<double> spice_number(std::string_view text) {
  const std::string t = lower(text);
  std::size_t i = 0;
  if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
  const std::size_t digits_from = i;
  while (i < t.size() && std::isdigit(static_cast<unsigned char>(t[i]))) ++i;
  if (i < t.size() && t[i] == '.') ++i;
  while (i < t.size() && std::isdigit(static_cast<unsigned char>(t[i]))) ++i;
  const std::string_view mantissa(t.data() + digits_from, i - digits_from);
  // "5." and ".5" pass; a sign alone or a lone point does not.
  if (mantissa.empty() || mantissa == ".") return std::nullopt;
  // An exponent only where digits follow the e (1e3; but 1meg is a suffix).
  if (i < t.size() && t[i] == 'e') {
    // j looks ahead and i moves only once a digit is found, so in "2e" the e stays in the suffix
    // and the value is 2.
    std::size_t j = i + 1;
    if (j < t.size() && (t[j] == '+' || t[j] == '-')) ++j;
    if (j < t.size() && std::isdigit(static_cast<unsigned char>(t[j]))) {
      while (j < t.size() && std::isdigit(static_cast<unsigned char>(t[j]))) ++j;
      i = j;
    }
  }
  double value = std::strtod(t.substr(0, i).c_str(), nullptr);
  const std::string_view suffix(t.data() + i, t.size() - i);
  double scale = 1.0;
  // The three-letter suffixes must be tested before the switch, whose 'm' case would otherwise
  // take them: "2.2megohm" is 2.2e6, not 2.2e-3.
  if (starts_with(suffix, "meg")) {
    scale = 1e6;
  } else if (starts_with(suffix, "mil")) {
    scale = 25.4e-6;
  } else if (!suffix.empty()) {
    switch (suffix[0]) {
      case 't': scale = 1e12; break;
      case 'g': scale = 1e9; break;
      case 'k': scale = 1e3; break;
      case 'm': scale = 1e-3; break;
      case 'u': scale = 1e-6; break;
      case 'n': scale = 1e-9; break;
      case 'p': scale = 1e-12; break;
      case 'f': scale = 1e-15; break;
      default: break;  // a unit: 10v, 5ohm
    }
  }
  value *= scale;
  // Catches overflow in strtod ("1e400") and in the scaling ("1e300t").
  if (!std::isfinite(value)) return std::nullopt;
  return value;
}

// Works in two passes: physical lines become logical cards, then these are sorted into kept,
// skipped and refused. An empty result means success. The deck is appended to, not cleared, and
// after an error it still holds the title and whatever was gathered before it.
std::optional<DeckError> read_spice_deck(std::string_view text, SpiceDeck& deck) {
  std::vector<std::string_view> lines;
  for (std::size_t start = 0; start <= text.size();) {
    const std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) {
      // A newline at the very end adds no empty last line.
      if (start < text.size()) lines.push_back(text.substr(start));
      break;
    }
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  if (lines.empty()) return DeckError{1, "the netlist is empty: its first line is the title"};
  std::string title(lines[0]);
  while (!title.empty() && (title.back() == '\r' || title.back() == ' ')) title.pop_back();
  deck.title = title;

  // Logical cards: continuation lines joined to the card they continue.
  struct Logical {
    int line;
    std::string text;
  };
  std::vector<Logical> logical;
  for (std::size_t k = 1; k < lines.size(); ++k) {
    const int number = static_cast<int>(k) + 1;
    std::string line = without_comment(lines[k]);
    const std::size_t first = line.find_first_not_of(" \t\r");
    if (first == std::string::npos || line[first] == '*') continue;
    if (line[first] == '+') {
      if (logical.empty()) return DeckError{number, "a continuation line with no card before it"};
      // The added blank keeps fields apart: "R1 1 0" and "+1k" join as "R1 1 0 1k". Blank and
      // comment lines in between add no card, so they do not break the continuation.
      logical.back().text += " " + line.substr(first + 1);
      continue;
    }
    logical.push_back({number, line.substr(first)});
  }

  bool in_control = false;
  int control_line = 0;
  for (const Logical& l : logical) {
    SpiceCard card{l.line, split_card(l.text)};
    // A line such as "," has no fields, and the code below reads the first one.
    if (card.fields.empty()) continue;
    const std::string head = lower(card.fields[0]);
    // Tested before the other dot cards, so inside the block even .end or .model is passed over.
    if (in_control) {
      if (head == ".endc") in_control = false;
      continue;
    }
    if (head == ".control") {
      in_control = true;
      control_line = l.line;
      deck.notes.push_back("line " + std::to_string(l.line) + ": the .control block skipped");
      continue;
    }
    if (head == ".end") return std::nullopt;
    if (head[0] == '.') {
      bool skipped = false;
      for (const std::string_view s : SKIPPED) skipped = skipped || head == s;
      if (!skipped) {
        const bool model = head == ".model";
        const bool subcircuit = head == ".subckt" || head == ".ends";
        return DeckError{l.line, model       ? "device models (.model) are not supported"
                                 : subcircuit ? "subcircuits (.subckt) are not supported"
                                              : "the card " + card.fields[0] + " is outside the subset CIRQ can import"};
      }
      deck.notes.push_back("line " + std::to_string(l.line) + ": " + card.fields[0] +
                           " skipped (set the sweep and the output in CIRQ)");
      continue;
    }
    deck.cards.push_back(std::move(card));
  }
  // Reported at the line that opened the block, since the missing .endc has no line of its own.
  if (in_control) return DeckError{control_line, ".control without its .endc"};
  return std::nullopt;
}
