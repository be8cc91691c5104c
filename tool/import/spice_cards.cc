// Reading SPICE cards.
#include "tool/import/spice_cards.h"

#include <algorithm>
#include <filesystem>

namespace {

// Compared with the length of the chain, which also counts the netlist: eight files may be open
// below it, and the ninth is refused.
constexpr int MAX_INCLUDE_DEPTH = 8;

// The result is a view into the caller's line. A semicolon cuts wherever it stands, even inside
// quotes or braces, and the dollar search then looks only before that cut.
std::string_view without_comment(std::string_view line) {
  std::size_t cut = line.size();
  if (const auto semi = line.find(';'); semi != std::string_view::npos) cut = semi;
  // " $ " starts a comment; a '$' inside a word (a node name) does not.
  for (std::size_t i = 0; i + 1 < cut; ++i) {
    // A dollar sign that ends the line counts too. "R1 1 0 1k $ load" becomes "R1 1 0 1k", while
    // "n$1" stays whole.
    if (line[i + 1] == '$' && (line[i] == ' ' || line[i] == '\t') &&
        (i + 2 >= line.size() || line[i + 2] == ' ' || line[i + 2] == '\t')) {
      cut = i;
      break;
    }
  }
  return line.substr(0, cut);
}

// A field is the run of text since the last separator: text[start, i).
std::vector<std::string> split_card(const std::string& text) {
  std::vector<std::string> fields;
  // Only a guess at the field count: each blank or '=' can add a field, and '=' is one itself.
  fields.reserve(1 +
                 2 * static_cast<std::size_t>(std::count_if(
                         text.begin(), text.end(), [](char c) { return c == ' ' || c == '='; })));
  std::size_t start = 0;
  const auto flush = [&](std::size_t end) {
    if (end > start) fields.emplace_back(text, start, end - start);
  };
  std::size_t i = 0;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '{' || c == '\'') {
      // A brace expression (nested braces counted) or a quoted one: one field, blanks and all.
      const char close = c == '{' ? '}' : '\'';
      int depth = 0;
      std::size_t j = i;
      for (; j < text.size(); ++j) {
        if (c == '{' && text[j] == '{') ++depth;
        // The opening brace is counted on the first pass, so {a+{b}} goes 1, 2, 1, 0 and ends at
        // the outer brace. A quote cannot nest, so j > i keeps the opening quote from closing
        // itself.
        if (text[j] == close && (c == '{' ? --depth == 0 : j > i)) break;
      }
      // Nothing is flushed here, so text touching the expression stays in the same field. With no
      // closing mark, the rest of the card becomes part of the field.
      i = std::min(j, text.size());
    } else if (c == ' ' || c == '\t' || c == ',') {
      flush(i);
      start = i + 1;
    } else if (c == '(' || c == ')' || c == '=') {
      flush(i);
      fields.emplace_back(1, c);
      start = i + 1;
    }
  }
  // After an unclosed expression the loop's increment leaves i one past the end, hence the limit.
  flush(std::min(i, text.size()));
  return fields;
}

// The text's lines, ended by LF, CR LF or a CR alone.
std::vector<std::string_view> split_lines(std::string_view text) {
  // The views point into text, which must outlive them. Empty lines are kept, because line numbers
  // are later counted from the index.
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\n' && text[i] != '\r') continue;
    lines.push_back(text.substr(start, i - start));
    // Takes CR LF as one ending; otherwise each pair would add an empty line and shift every later
    // number.
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    start = i + 1;
  }
  if (start < text.size()) lines.push_back(text.substr(start));
  return lines;
}

std::string unquoted(std::string name) {
  if (name.size() >= 2 && (name.front() == '"' || name.front() == '\'') &&
      name.back() == name.front()) {
    name = name.substr(1, name.size() - 2);
  }
  return name;
}

// One file being read: its lines are joined into cards, dot cards that bring in other files
// are followed.
class DeckReader {
 public:
  DeckReader(const NetlistFileReader& read_file, SpiceDeck& deck)
      : read_file_(read_file), deck_(deck) {}

  // Reads lines [first, end) of a file (or only its section when section is set).
  std::optional<DeckError> read(const std::string& file, const std::vector<std::string_view>& lines,
                                std::size_t first, const std::string& section) {
    // Cards are joined before any is interpreted, so a dot card may itself be continued on '+'
    // lines. Included files come back here through include(), and their cards land in the deck at
    // the point of the request.
    std::vector<SpiceCard> cards;
    if (auto e = join_lines(file, lines, first, cards)) return e;
    if (deck_.cards.empty()) deck_.cards.reserve(cards.size());
    bool in_control = false;
    int control_line = 0;
    bool in_library = false;  // inside .lib NAME ... .endl
    bool wanted = false;      // and that is the section asked for
    // Without a section there is nothing to find, so the check at the end passes.
    bool found = section.empty();
    for (SpiceCard& card : cards) {
      card.fields = split_card(card.text);
      if (card.fields.empty()) continue;
      // Only dot cards steer the reading; every other card's head is left empty.
      const std::string head = card.fields[0][0] == '.' ? lower(card.fields[0]) : std::string();
      // Tested first, so that inside the block dot cards such as .end or .include are stored
      // rather than obeyed.
      if (in_control) {
        if (head == ".endc") {
          in_control = false;
        } else {
          deck_.control.push_back(std::move(card));
        }
        continue;
      }
      // Two fields open a section definition (.lib NAME); three ask for a section of a file and
      // are handled further down.
      if (head == ".lib" && card.fields.size() == 2) {
        in_library = true;
        wanted = !section.empty() && lower(card.fields[1]) == section;
        found = found || wanted;
        continue;
      }
      if (head == ".endl") {
        // The rest of the file is left unread once the wanted section closes.
        if (wanted) return std::nullopt;
        in_library = false;
        continue;
      }
      // A plain read skips what lies inside sections; a section read skips everything outside the
      // one wanted.
      if (section.empty() ? in_library : !wanted) continue;
      if (head == ".control") {
        in_control = true;
        control_line = card.place.line;
        deck_.notes.push_back(place_text(card.place) +
                              ": the .control block skipped, but for its ac and output lines");
        continue;
      }
      // Ends only the file being read; a file that included it carries on after its request.
      if (head == ".end") break;
      if (head == ".include" || head == ".inc" || head == ".lib") {
        if (auto e = include(card, head == ".lib")) return e;
        continue;
      }
      deck_.cards.push_back(std::move(card));
    }
    if (in_control) return DeckError{control_line, ".control without its .endc", file};
    if (!found) return DeckError{0, "no section " + section, file};
    return std::nullopt;
  }

  std::vector<std::string> chain;  // the files being read, the netlist first

 private:
  // The cards of the lines: comments dropped, continuation lines joined to their card.
  static std::optional<DeckError> join_lines(const std::string& file,
                                             const std::vector<std::string_view>& lines,
                                             std::size_t first, std::vector<SpiceCard>& cards) {
    cards.reserve(lines.size() - std::min(first, lines.size()));
    for (std::size_t k = first; k < lines.size(); ++k) {
      const int number = static_cast<int>(k) + 1;
      const std::string_view line = without_comment(lines[k]);
      const std::size_t start = line.find_first_not_of(" \t");
      // Skipped lines add no card, so a continuation still reaches its card across blank or
      // comment lines.
      if (start == std::string_view::npos || line[start] == '*') continue;
      if (line[start] == '+') {
        // The list is new for each file, so an included file cannot continue a card of the file
        // that names it.
        if (cards.empty())
          return DeckError{number, "a continuation line with no card before it", file};
        // The added blank keeps the last field of one line apart from the first of the next.
        cards.back().text.append(" ").append(line.substr(start + 1));
        continue;
      }
      cards.push_back(SpiceCard{SourcePlace{file, number}, {}, std::string(line.substr(start))});
    }
    return std::nullopt;
  }

  std::optional<DeckError> include(const SpiceCard& card, bool library) {
    const auto refuse = [&](const std::string& why) {
      return DeckError{card.place.line, why, card.place.file};
    };
    const std::string& head = card.fields[0];
    if (card.fields.size() != (library ? 3u : 2u)) {
      return refuse(library ? ".lib needs a file and a section: .lib FILE SECTION"
                            : head + " needs one file name");
    }
    if (chain.size() > MAX_INCLUDE_DEPTH) {
      return refuse(head + " nests files deeper than " + std::to_string(MAX_INCLUDE_DEPTH) +
                    " levels");
    }
    // The chain's last entry is the file holding this card: "sub/b.inc" named in "models/a.inc"
    // becomes "models/sub/b.inc".
    const std::filesystem::path including(chain.back());
    const std::string name = unquoted(card.fields[1]);
    const std::string path =
        std::filesystem::path(name).is_absolute() || including.parent_path().empty()
            ? name
            : (including.parent_path() / name).lexically_normal().string();
    // A .lib request may name a file already open, as when one section draws on another in the
    // same file; the depth limit stops endless nesting there.
    if (std::find(chain.begin(), chain.end(), path) != chain.end() && !library) {
      std::string loop;
      for (const std::string& f : chain) loop += f + " -> ";
      return refuse("the files include each other in a loop: " + loop + path);
    }
    std::string text;
    if (const std::string problem = read_file_(path, text); !problem.empty()) {
      return refuse(head + " " + name + ": " + path + " " + problem);
    }
    const std::string section = library ? lower(card.fields[2]) : std::string();
    deck_.notes.push_back(place_text(card.place) + ": " + path +
                          (library ? " section " + section : "") + " read in");
    // Pushed for the nested read, which resolves names against it, and popped on failure as well.
    // text stays alive here because lines points into it.
    chain.push_back(path);
    const std::vector<std::string_view> lines = split_lines(text);
    auto e = read(path, lines, 0, section);
    chain.pop_back();
    // The new error has this card's line, so outer levels pass it on unchanged.
    if (e && e->line == 0)
      e = refuse(".lib " + name + " " + section + ": " + path + " has no section " + section);
    return e;
  }

  const NetlistFileReader& read_file_;
  SpiceDeck& deck_;
};

}  // namespace

std::string place_text(const SourcePlace& place) {
  return "line " + std::to_string(place.line) + (place.file.empty() ? "" : " of " + place.file);
}

std::optional<DeckError> read_spice_deck(std::string_view text, const std::string& path,
                                         const NetlistFileReader& read_file, SpiceDeck& deck) {
  const std::vector<std::string_view> lines = split_lines(text);
  if (lines.empty()) return DeckError{1, "the netlist is empty: its first line is the title", ""};
  std::string title(lines[0]);
  while (!title.empty() && title.back() == ' ') title.pop_back();
  deck.title = title;
  DeckReader reader(read_file, deck);
  reader.chain.push_back(path);
  return reader.read("", lines, 1, "");
}
