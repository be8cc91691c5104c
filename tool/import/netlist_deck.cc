// Interpreting the deck: parameters, subcircuits, analysis and output cards.
#include "tool/import/netlist_deck.h"

#include <array>
#include <cctype>
#include <cmath>

namespace {

// Flattens a SPICE deck into one list of element cards, each paired with the context that gives
// its names and parameters their meaning. flatten_deck first has collect sort the cards into
// subcircuit bodies and the top level, so a definition may stand after its use. expand then walks
// the top cards, and instance calls it again for the body of each X card with a new scope and
// context. The .control lines come last, because their sweep counts only if no .ac card was read.
// The first DeckError ends the work, while an unreadable sweep leaves only a warning.
constexpr int MAX_NESTING = 10;

// Cards that choose an analysis or an output: CIRQ's sweep and output are set at its prompt.
constexpr std::array<std::string_view, 19> ANALYSIS_CARDS = {
    ".ac",  ".dc",    ".op",   ".tran",  ".noise", ".tf",   ".sens",    ".pz",   ".disto", ".sp",
    ".pss", ".print", ".plot", ".probe", ".save",  ".meas", ".measure", ".four", ".width"};
// Cards that set what an AC analysis of a linear circuit does not use.
constexpr std::array<std::string_view, 9> UNUSED_CARDS = {
    ".ic", ".nodeset", ".options", ".option", ".opt", ".temp", ".global", ".title", ".csparam"};
// These names are also in ANALYSIS_CARDS, and a new one has to be added to both: dot_card refuses
// a card found in neither skip list before it looks here.
constexpr std::array<std::string_view, 7> OUTPUT_CARDS = {".print", ".plot",    ".probe", ".save",
                                                          ".meas",  ".measure", ".four"};
// Without the leading dot, since these are commands inside .control and not cards.
constexpr std::array<std::string_view, 6> CONTROL_OUTPUTS = {"print",   "plot",   "meas",
                                                             "measure", "wrdata", "save"};

template <std::size_t N>
bool one_of(const std::array<std::string_view, N>& words, const std::string& word) {
  for (const std::string_view w : words) {
    if (w == word) return true;
  }
  return false;
}

// The cast matters for bytes above 127, such as those of a UTF-8 micro sign: a negative char is
// not a valid argument to isalnum.
bool is_name_char(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_'; }

struct Assignment {
  std::string name;        // lower case
  std::string expression;  // as written: {..}, '..' or bare
};

// Where "NAME =" begins at or after from, outside parentheses and braces; npos if nowhere.
std::size_t next_assignment(std::string_view text, std::size_t from) {
  // Text inside brackets belongs to an expression, so a name is accepted only at depth 0.
  int depth = 0;
  for (std::size_t i = from; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '(' || c == '{') ++depth;
    if (c == ')' || c == '}') --depth;
    if (depth != 0 || !(std::isalpha(static_cast<unsigned char>(c)) || c == '_')) continue;
    // A letter in the middle of a word starts no name: the k of "1k" is passed over because a
    // digit stands before it.
    if (i > from && is_name_char(text[i - 1])) continue;
    std::size_t j = i;
    while (j < text.size() && is_name_char(text[j])) ++j;
    std::size_t k = j;
    while (k < text.size() && (text[k] == ' ' || text[k] == '\t')) ++k;
    // "==" is a comparison inside an expression, not an assignment.
    if (k < text.size() && text[k] == '=' && (k + 1 >= text.size() || text[k + 1] != '=')) return i;
    // The loop's own ++i then goes on just after this word.
    i = j - 1;
  }
  return std::string_view::npos;
}

// "a=1k b = {2*a}, c=log(2)": the assignments, each expression up to the next "NAME =".
std::vector<Assignment> assignments_of(std::string_view text, std::size_t from) {
  std::vector<Assignment> out;
  for (std::size_t at = next_assignment(text, from); at != std::string_view::npos;) {
    // next_assignment stopped at a name that is followed by "=", so this loop ends inside the
    // text.
    std::size_t eq = at;
    while (is_name_char(text[eq])) ++eq;
    const std::string name = lower(text.substr(at, eq - at));
    eq = text.find('=', eq) + 1;
    const std::size_t next = next_assignment(text, eq);
    std::string_view value =
        text.substr(eq, next == std::string_view::npos ? std::string_view::npos : next - eq);
    // Commas may separate assignments, so a trailing one is dropped with the blanks: "{2*a}, "
    // becomes "{2*a}". An assignment with nothing after its "=" keeps an empty expression.
    while (!value.empty() && (value.back() == ' ' || value.back() == '\t' || value.back() == ','))
      value.remove_suffix(1);
    while (!value.empty() && (value.front() == ' ' || value.front() == '\t'))
      value.remove_prefix(1);
    out.push_back({name, std::string(value)});
    at = next;
  }
  return out;
}

// The card's text before its assignments, "params:" left out.
std::string head_of(const std::string& text) {
  const std::string low = lower(text);
  std::size_t cut = low.find("params:");
  // With no assignment this is npos, and the whole text is the head. Callers pass the head's
  // length to assignments_of as its start: for "X3 2 3 stage params: r=500" the scan begins at
  // "params:", passes it because a colon follows the word, and finds r.
  if (cut == std::string::npos) cut = next_assignment(text, 0);
  return text.substr(0, cut);
}

// A parameter's value as written after "name =": an expression, braced or not, as ngspice's
// parameters are (1mil is 1e-3 there too).
double evaluate_assignment(const std::string& expression, ParameterScope& scope) {
  if (is_expression_field(expression)) return evaluate_value(expression, scope);
  std::size_t end = 0;
  const double v = evaluate_expression(expression, 0, end, scope);
  // evaluate_expression reports in end how far it read. Only blanks may follow, so leftover text
  // becomes an error instead of being dropped.
  if (expression.find_first_not_of(" \t", end) != std::string::npos) {
    throw ExpressionError{"\"" + expression + "\" cannot be read past \"" +
                          expression.substr(0, end) + "\""};
  }
  return v;
}

// The body points at the deck's cards, so all instances share the same cards and differ only in
// their context. Ports are matched to an instance's nodes by position.
struct Subcircuit {
  std::string name;
  std::vector<std::string> ports;  // lower case
  std::vector<Assignment> defaults;
  std::vector<const SpiceCard*> body;  // in the deck
  SourcePlace place;
};

// Runs of blanks and commas count as one separator, so no field is empty: "a, b" gives a and b.
std::vector<std::string> fields_of(const std::string& text) {
  std::vector<std::string> fields;
  std::string field;
  for (const char c : text) {
    if (c == ' ' || c == '\t' || c == ',') {
      if (!field.empty()) fields.push_back(field);
      field.clear();
    } else {
      field += c;
    }
  }
  if (!field.empty()) fields.push_back(field);
  return fields;
}

// The nodes that v(...), vdb(...) and the like name in an output card or line, and the plain
// words from field bare_from on (print out; 0 for none).
void output_names(const SpiceCard& card, std::size_t bare_from, std::vector<OutputName>& out) {
  const std::string text = lower(card.text);
  for (std::size_t i = text.find('('); i != std::string::npos; i = text.find('(', i + 1)) {
    // Steps back over the letters before the parenthesis to find the function's name.
    std::size_t f = i;
    while (f > 0 && std::isalpha(static_cast<unsigned char>(text[f - 1]))) --f;
    const std::string function = text.substr(f, i - f);
    // Accepts v and names of up to four letters that start with it, such as vm or vdb; currents
    // and other functions name no node.
    if (function.empty() || function[0] != 'v' || function.size() > 4) continue;
    if (f > 0 && (is_name_char(text[f - 1]) || text[f - 1] == '.')) continue;
    const std::size_t close = text.find(')', i);
    if (close == std::string::npos) break;
    // A difference such as v(a,b) names both of its nodes.
    for (const std::string& n : fields_of(text.substr(i + 1, close - i - 1))) {
      out.push_back({n == "gnd" ? "0" : n, false});
    }
  }
  if (bare_from == 0) return;
  for (std::size_t k = bare_from; k < card.fields.size(); ++k) {
    const std::string& w = card.fields[k];
    // A word followed by "(" is a function, whose nodes the loop above has already taken.
    if (w == "(" || w == ")" || w == "=" ||
        (k + 1 < card.fields.size() && card.fields[k + 1] == "("))
      continue;
    out.push_back({lower(w), true});
  }
}

// Serves one deck and writes into the FlatNetlist it was given, which must outlive it. collect has
// to run before expand, which looks up the definitions it stores, and overridden_ has to be filled
// before expand reads the top level's parameters.
class Flattener {
 public:
  Flattener(FlatNetlist& out) : out_(out) {}

  std::optional<DeckError> collect(const std::vector<SpiceCard>& cards,
                                   std::vector<const SpiceCard*>& top) {
    // A stack of the definitions not yet closed: a card goes to the innermost one, or to top if
    // there is none.
    std::vector<Subcircuit> open;
    for (const SpiceCard& card : cards) {
      const std::string& head = card.fields[0];
      if (is_word(head, ".subckt")) {
        const std::vector<std::string> h = fields_of(head_of(card.text));
        if (h.size() < 2)
          return DeckError{card.place.line, ".subckt needs a name", card.place.file};
        Subcircuit s{
            lower(h[1]), {}, assignments_of(card.text, head_of(card.text).size()), {}, card.place};
        for (std::size_t k = 2; k < h.size(); ++k) s.ports.push_back(lower(h[k]));
        open.push_back(std::move(s));
        continue;
      }
      if (is_word(head, ".ends")) {
        if (open.empty())
          return DeckError{card.place.line, ".ends without its .subckt", card.place.file};
        // .ends closes the innermost definition, whatever name follows it. Nested definitions go
        // into the same map as the others, so they can be used from anywhere, and a later one of
        // the same name replaces the earlier.
        definitions_[open.back().name] = std::move(open.back());
        open.pop_back();
        continue;
      }
      (open.empty() ? top : open.back().body).push_back(&card);
    }
    if (!open.empty()) {
      return DeckError{open.back().place.line, ".subckt " + open.back().name + " without its .ends",
                       open.back().place.file};
    }
    return std::nullopt;
  }

  // The cards of one instance (or the top) with their context: parameters first, then the rest.
  std::optional<DeckError> expand(const std::vector<const SpiceCard*>& cards,
                                  const InstanceContext& context, int depth) {
    // Parameters get a pass of their own so that an element may use one whose .param card stands
    // below it.
    for (const SpiceCard* card : cards) {
      if (!is_word(card->fields[0], ".param")) continue;
      for (const Assignment& a : assignments_of(card->text, card->fields[0].size())) {
        // Overrides apply to the top level only: a .param of the same name inside a subcircuit is
        // still defined there.
        if (depth == 0 && overridden_.count(a.name)) continue;
        context.scope->define(a.name, a.expression, card->place);
      }
    }
    for (const SpiceCard* card : cards) {
      const char first = lower_char(card->fields[0][0]);
      if (first == '.') {
        const std::string head = lower(card->fields[0]);
        if (head == ".param") continue;
        if (auto e = dot_card(*card, head, context, depth)) return e;
      } else if (first == 'x') {
        if (auto e = instance(*card, context, depth)) return e;
      } else {
        // The address stays valid because contexts is a deque, which does not move its elements
        // when more are appended.
        out_.elements.push_back({card, &context});
      }
    }
    return std::nullopt;
  }

  // The lines of .control blocks: an ac line is the sweep where no .ac card is; print, plot,
  // meas and wrdata name output nodes.
  void control(const std::vector<SpiceCard>& lines, ParameterScope& scope) {
    for (const SpiceCard& line : lines) {
      const std::string head = lower(line.fields[0]);
      // Holds for the first readable ac line only, and also when an .ac card was present but could
      // not be read.
      if (head == "ac" && !out_.ac) {
        SpiceCard card = line;
        card.fields[0] = ".ac";
        read_ac(card, scope);
      }
      if (!one_of(CONTROL_OUTPUTS, head)) continue;
      // wrdata's first word is its file, so its nodes start at field 2. The other words of a
      // measurement are not nodes, so there only v(...) counts.
      output_names(line,
                   head == "wrdata"                      ? 2
                   : head == "meas" || head == "measure" ? 0
                                                         : 1,
                   out_.outputs);
    }
  }

  // Lower-case names of the parameters whose .param cards at the top level are ignored.
  std::set<std::string> overridden_;

 private:
  std::optional<DeckError> dot_card(const SpiceCard& card, const std::string& head,
                                    const InstanceContext& context, int depth) {
    // used_by adds the instance to the message, since the card's own line does not tell which use
    // of the subcircuit failed.
    const auto refuse = [&](const std::string& why) {
      return DeckError{card.place.line, why + context.used_by, card.place.file};
    };
    if (head == ".model") return refuse("device models (.model) are not supported");
    const bool analysis = one_of(ANALYSIS_CARDS, head);
    if (!analysis && !one_of(UNUSED_CARDS, head)) {
      return refuse("the card " + card.fields[0] + " is outside the subset CIRQ can import");
    }
    // Plain words on a .save card can be nodes; on the other output cards they may be words such
    // as ac, so only v(...) is taken.
    if (one_of(OUTPUT_CARDS, head)) output_names(card, head == ".save" ? 1 : 0, out_.outputs);
    // A sweep inside a subcircuit is not read; it only gets the note below.
    if (depth == 0 && head == ".ac") read_ac(card, *context.scope);
    try {
      if (head == ".temp" && card.fields.size() >= 2)
        out_.temperature = evaluate_value(card.fields[1], *context.scope);
      // The prefix test covers .opt, .option and .options. If tnom or .temp is given more than
      // once, the last value stays.
      if (head.rfind(".opt", 0) == 0) {
        for (const Assignment& a : assignments_of(card.text, card.fields[0].size())) {
          if (a.name == "tnom")
            out_.nominal_temperature = evaluate_assignment(a.expression, *context.scope);
        }
      }
    } catch (const ExpressionError& e) {
      return refuse(e.text);
    }
    // The top level's names are in the set already; this adds those of a .global inside a
    // subcircuit.
    if (head == ".global") {
      for (std::size_t k = 1; k < card.fields.size(); ++k)
        out_.globals.insert(lower(card.fields[k]));
    }
    out_.notes.push_back(place_text(card.place) + ": " + card.fields[0] + " skipped " +
                         (analysis            ? "(set the sweep and the output in CIRQ)"
                          : head == ".global" ? "(its nodes are the same in every subcircuit)"
                                              : "(it does nothing in an AC analysis)"));
    return std::nullopt;
  }

  std::optional<DeckError> instance(const SpiceCard& card, const InstanceContext& context,
                                    int depth) {
    const std::string name = context.element(card.fields[0]);
    const auto refuse = [&](const std::string& why) {
      return DeckError{card.place.line, why + context.used_by, card.place.file};
    };
    const std::string head = head_of(card.text);
    const std::vector<std::string> h = fields_of(head);
    if (h.size() < 2) return refuse(card.fields[0] + " needs its nodes and a subcircuit's name");
    const auto found = definitions_.find(lower(h.back()));
    if (found == definitions_.end())
      return refuse("the subcircuit " + h.back() + " is not defined");
    const Subcircuit& s = found->second;
    // The first field is the instance and the last the subcircuit: "Xp 1 2 pair rr=3k" has a head
    // of four fields, so it joins two nodes.
    if (h.size() - 2 != s.ports.size()) {
      return refuse(card.fields[0] + " joins " + std::to_string(h.size() - 2) +
                    " nodes; the subcircuit " + s.name + " has " + std::to_string(s.ports.size()));
    }
    // Depth is 0 at the top, so ten levels pass and the eleventh is refused. This is also what
    // ends a subcircuit that contains itself.
    if (depth >= MAX_NESTING) return refuse("subcircuits nested deeper than 10 levels, at " + name);
    // The reference must survive the scopes that deeper instances append, which a deque
    // guarantees.
    ParameterScope& scope = out_.scopes.emplace_back(context.scope);
    for (const Assignment& a : s.defaults) scope.define(a.name, a.expression, s.place);
    try {
      for (const Assignment& a : assignments_of(card.text, head.size())) {
        // SPICE takes m= of an instance as that many instances in parallel, not a parameter.
        if (lower(a.name) == "m") {
          return refuse("m= on the instance " + card.fields[0] +
                        " (so many in parallel) is not read: repeat the instance instead");
        }
        // The value is worked out in the caller's scope before it is set in the new one. With Xp's
        // rr=3k, "X1 a m stage r={rr}" gives that stage r = 3000, although stage has no rr itself.
        scope.set_value(a.name, evaluate_assignment(a.expression, *context.scope));
      }
    } catch (const ExpressionError& e) {
      return refuse(e.text);
    }
    InstanceContext& inner = out_.contexts.emplace_back();
    inner.prefix = name + ".";
    // Outer nodes are resolved before the descent, so a port holds a name valid in the whole
    // circuit. Inside Xp 1 2 pair, "X1 a m stage" maps in to node 1, through pair's port a, and
    // out to XP.m.
    for (std::size_t k = 0; k < s.ports.size(); ++k)
      inner.ports[s.ports[k]] = context.node(h[k + 1]);
    inner.globals = &out_.globals;
    inner.scope = &scope;
    inner.used_by = " (in subcircuit " + s.name + " at " + place_text(s.place) + ", used by " +
                    name + " at " + place_text(card.place) + ")";
    return expand(s.body, inner, depth + 1);
  }

  void read_ac(const SpiceCard& card, ParameterScope& scope) {
    AcCard ac;
    ac.place = card.place;
    try {
      if (card.fields.size() != 5) throw ExpressionError{"it takes dec|oct|lin POINTS START STOP"};
      ac.variation = lower(card.fields[1]);
      // Rounded, since the count may come from an expression that falls just short of a whole
      // number.
      ac.points = static_cast<int>(std::lround(evaluate_value(card.fields[2], scope)));
      ac.start = evaluate_value(card.fields[3], scope);
      ac.stop = evaluate_value(card.fields[4], scope);
      if (ac.variation != "dec" && ac.variation != "oct" && ac.variation != "lin") {
        throw ExpressionError{"it takes dec|oct|lin POINTS START STOP"};
      }
      // The first card that can be read wins. A failure is a warning and not a refusal, because
      // the elements do not depend on the sweep.
      if (!out_.ac) out_.ac = ac;
    } catch (const ExpressionError& e) {
      out_.warnings.push_back(place_text(card.place) + ": the .ac card is not read: " + e.text);
    }
  }

  FlatNetlist& out_;
  // Keyed by lower-case name; filled by collect and searched by instance.
  std::map<std::string, Subcircuit> definitions_;
};

}  // namespace

std::string InstanceContext::node(const std::string& local) const {
  std::string n = lower(local);
  if ((n.size() == 1 && n[0] == '0') || (n.size() == 3 && n == "gnd")) return "0";
  // Globals are looked up before ports, so a global name keeps its meaning even where a port has
  // the same name. A name that is neither belongs to the instance: n2 inside X1 is X1.n2.
  if (prefix.empty() || (globals != nullptr && globals->count(n))) return n;
  const auto port = ports.find(n);
  return port != ports.end() ? port->second : prefix + n;
}

std::string InstanceContext::element(const std::string& local) const {
  std::string name;
  name.reserve(prefix.size() + local.size());
  name += prefix;
  // Only ASCII letters are raised; other bytes stay as they are. With the prefix "X1.", r3 becomes
  // X1.R3.
  for (const char c : local) name += c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
  return name;
}

// Expects an empty out, since the scope added first must be the netlist's own. After an error, out
// may be partly filled.
std::optional<DeckError> flatten_deck(const SpiceDeck& deck,
                                      const std::map<std::string, double>& overrides,
                                      FlatNetlist& out) {
  ParameterScope& top_scope = out.scopes.emplace_back();
  for (const auto& [name, value] : overrides) top_scope.set_value(name, value);
  InstanceContext& top = out.contexts.emplace_back();
  top.globals = &out.globals;
  top.scope = &top_scope;
  Flattener flattener(out);
  // Without this, expand would define the netlist's own .param over the value just set.
  for (const auto& [name, value] : overrides) flattener.overridden_.insert(name);
  std::vector<const SpiceCard*> cards;
  out.elements.reserve(deck.cards.size());
  if (auto e = flattener.collect(deck.cards, cards)) return e;
  // .global applies to every subcircuit, wherever it stands.
  for (const SpiceCard* card : cards) {
    // Done before expand because an instance resolves its nodes against this set as soon as it is
    // reached.
    if (!is_word(card->fields[0], ".global")) continue;
    for (std::size_t k = 1; k < card->fields.size(); ++k)
      out.globals.insert(lower(card->fields[k]));
  }
  if (auto e = flattener.expand(cards, top, 0)) return e;
  flattener.control(deck.control, top_scope);
  return std::nullopt;
}
