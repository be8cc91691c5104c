// Element cards.
#include "tool/import/netlist_elements.h"

#include <array>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <memory_resource>
#include <string_view>
#include <unordered_set>

namespace {

// number() keeps the size of each nonzero value it reads between these two, so that the value
// neither overflows nor loses digits as a subnormal when it becomes a float. Zero passes number();
// passive() refuses it for R, L and C.
constexpr double SMALLEST_STORED = 1.17549435e-38;  // the 32-bit normal range
constexpr double LARGEST_STORED = 3.40282347e38;

// Why an element letter outside the subset is refused.
std::string refusal(char kind) {
  switch (kind) {
    case 'D':
    case 'Q':
    case 'M':
    case 'J':
    case 'Z':
      return std::string("devices with models (") + kind + ") are not supported";
    case 'T':
    case 'O':
    case 'U':
    case 'Y':
      return "SPICE's transmission lines are not supported";
    case 'B':
      return "behavioural sources (B) are not supported";
    case 'S':
    case 'W':
      return "switches are not supported";
    default:
      return std::string("elements of type ") + kind + " are not supported";
  }
}

// source() looks these up with the field already in lower case, so a new name must be added in
// lower case too.
constexpr std::array<std::string_view, 8> TRANSIENT = {"sin",  "pulse", "pwl",     "exp",
                                                       "sffm", "am",    "trnoise", "trrandom"};

// Six significant digits, as a note shows a value.
std::string shown(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.6g", v);
  return text;
}

std::string_view unit_of(char kind) {
  switch (kind) {
    case 'R':
      return "Ohm";
    case 'L':
      return "H";
    case 'C':
      return "F";
    case 'V':
      return "V";
    case 'I':
      return "A";
    default:
      return "";
  }
}

// Reads one card into one NetlistElement. It keeps references only, so the card, its context, the
// netlist, the element and the reading must outlive it. The steps report trouble through fail()
// and carry on or return; read() hands back the first error.
class CardReader {
 public:
  CardReader(const PlacedElement& placed, const FlatNetlist& netlist, NetlistElement& e,
             ElementReading& out)
      : card_(*placed.card), context_(*placed.context), netlist_(netlist), e_(e), out_(out) {}

  // Fills what the kinds share, then lets the element letter decide how the remaining fields are
  // read. error_ and skipped_ gather over the whole card and are not reset, so a reader serves one
  // call. After an error the element may be half filled.
  std::optional<DeckError> read() {
    e_.place = card_.place;
    e_.used_by = context_.used_by;
    e_.name = context_.element(card_.fields[0]);
    e_.kind = static_cast<char>(std::toupper(static_cast<unsigned char>(card_.fields[0][0])));
    // A missing field gives an empty name here, not an error; the field count is tested for each
    // kind below.
    e_.plus = node(1);
    e_.minus = node(2);
    // Looked for before the kinds are told apart: fail() keeps the first error, so a polynomial
    // source is refused as such and not for having too many fields.
    for (const std::string& f : card_.fields) {
      if (is_word(f, "poly")) fail("polynomial sources are not supported");
    }
    switch (e_.kind) {
      case 'R':
        passive("R n+ n- VALUE", "the resistance", "a resistance");
        break;
      case 'L':
        passive("L n+ n- VALUE", "the inductance", "an inductance");
        break;
      case 'C':
        passive("C n+ n- VALUE", "the capacitance", "a capacitance");
        break;
      case 'K':
        // Fields 1 and 2 of a K card name inductors, so the node names taken from them above are
        // cleared again.
        e_.control = context_.element(field(1));
        e_.control2 = context_.element(field(2));
        e_.plus.clear();
        e_.minus.clear();
        // count() has to pass first, because number() indexes the field without a test.
        if (count(4, "K L1 L2 COUPLING")) {
          e_.typed = card_.fields[3];
          number(3, e_.value, "the coupling");
        }
        break;
      case 'V':
      case 'I':
        // Three fields are enough: "V1 a b" has neither a dc nor an ac part and gets the value 0.
        if (card_.fields.size() < 3) {
          fail("too few fields: the subset takes V n+ n- [dc VALUE] [ac MAG PHASE]");
        } else {
          source();
        }
        break;
      case 'E':
      case 'G':
        e_.sense_plus = node(3);
        e_.sense_minus = node(4);
        if (count(6, e_.kind == 'E' ? "E n+ n- nc+ nc- GAIN" : "G n+ n- nc+ nc- GAIN")) {
          number(5, e_.value, "the gain");
        }
        break;
      case 'F':
      case 'H':
        e_.control = context_.element(field(3));
        if (count(5, e_.kind == 'F' ? "F n+ n- VNAME GAIN" : "H n+ n- VNAME GAIN")) {
          number(4, e_.value, "the gain");
        }
        break;
      default:
        fail(refusal(e_.kind));
        break;
    }
    // Asked after the switch, since the card's brace expressions are evaluated there, in this same
    // scope.
    if (!error_ && context_.scope->take_pi_use()) {
      out_.notes.push_back(place_text(card_.place) +
                           ": pi is read as 3.14159265358979 (ngspice's .param does not know it)");
    }
    // All skipped parts of a card share one note; a refused card gets none.
    if (!error_ && !skipped_.empty()) {
      std::string parts;
      for (const std::string& s : skipped_) parts += (parts.empty() ? "" : ", ") + s;
      out_.notes.push_back(place_text(card_.place) + ": " + e_.name + ": " + parts + " skipped");
    }
    // K is left out because both its node names were cleared and would compare equal.
    if (!error_ && e_.kind != 'K' && e_.plus == e_.minus)
      fail("both nodes of " + e_.name + " are " + e_.plus);
    return error_;
  }

 private:
  // Only the first error is kept, so later steps may fail again without hiding the cause. It
  // returns false so that number() and count() can return its result directly.
  bool fail(const std::string& why) {
    if (!error_) error_ = DeckError{card_.place.line, why + context_.used_by, card_.place.file};
    return false;
  }
  std::string field(std::size_t k) const {
    return k < card_.fields.size() ? card_.fields[k] : std::string();
  }
  bool field_is(std::size_t k, std::string_view text) const {
    return k < card_.fields.size() && card_.fields[k] == text;
  }
  std::string node(std::size_t k) const {
    return k < card_.fields.size() ? context_.node(card_.fields[k]) : "";
  }
  bool count(std::size_t n, const char* form) {
    if (card_.fields.size() == n) return true;
    return fail(std::string(card_.fields.size() < n ? "too few" : "too many") +
                " fields: the subset takes " + form);
  }
  // A looser test than number(): a field that merely begins with a number counts here, and
  // number() then refuses it with a message instead of source() taking it for an unknown word.
  bool is_number(std::size_t k) const {
    return k < card_.fields.size() &&
           (is_expression_field(card_.fields[k]) || read_spice_number(card_.fields[k]));
  }

  // A value: a SPICE number (the 4k7 form warned of) or a brace expression, within the range of
  // CIRQ's 32-bit numbers.
  bool number(std::size_t k, double& v, const std::string& what) {
    const std::string& text = card_.fields[k];
    if (is_expression_field(text)) {
      try {
        v = evaluate_value(text, *context_.scope);
      } catch (const ExpressionError& x) {
        return fail(what + " " + text + ": " + x.text);
      }
    } else {
      const auto n = read_spice_number(text);
      // The number has to take up the whole field; text left over after it is an error.
      if (!n || n->length != text.size()) {
        // A field that starts like a name is probably a model or a bare parameter, so the message
        // shows the brace form.
        if (!text.empty() &&
            (std::isalpha(static_cast<unsigned char>(text[0])) || text[0] == '_')) {
          return fail(what + " \"" + text +
                      "\" is not a number (models are not supported; a parameter is written {" +
                      text + "})");
        }
        return fail(what + " \"" + text + "\" is not a number");
      }
      if (n->greek_mu) {
        return fail(what + " " + text +
                    " holds the Greek letter mu (U+03BC), which SPICE does not read as micro: "
                    "write u for micro");
      }
      if (const std::string w = digits_after_suffix_warning(text, *n, unit_of(e_.kind));
          !w.empty()) {
        out_.warnings.push_back(place_text(card_.place) + ": " + w);
      }
      v = n->value;
    }
    // The comparison is written as a negated "inside" so that a NaN, which fails both tests, is
    // refused along with values too large or too small.
    if (v != 0.0 && !(std::fabs(v) >= SMALLEST_STORED && std::fabs(v) <= LARGEST_STORED)) {
      return fail(what + " " + text +
                  " lies outside the range of CIRQ's numbers (1.18e-38 to 3.4e38 in size)");
    }
    return true;
  }

  // R, L, C: n+ n- [VALUE] [r|l|c=VALUE] [ac=VALUE (R)] [m=N] [ic=V] [tc1= tc2= temp= dtemp=].
  void passive(const char* form, const std::string& what, const std::string& a_what) {
    // Field 3 is the plain value unless an "=" follows it. "R1 a b 1k m=2" has 1k there, while in
    // "R1 a b r=1k" field 3 is already a key and the loop below starts with it.
    std::size_t k = 3;
    bool valued = false;
    if (k < card_.fields.size() && !field_is(k + 1, "=")) {
      if (!number(k, e_.value, what)) return;
      valued = true;
      ++k;
    }
    double multiplier = 1.0, tc1 = 0.0, tc2 = 0.0, ac_value = 0.0;
    std::optional<double> temperature, offset;
    // The element's own letter as a terminated string, so that r= sets a resistor's value, l= an
    // inductor's and c= a capacitor's.
    const char own[2] = {lower_char(e_.kind), '\0'};
    // Each setting takes three fields: key, "=" and value.
    for (; k < card_.fields.size(); k += 3) {
      const std::string key = lower(card_.fields[k]);
      if (!field_is(k + 1, "=") || k + 2 >= card_.fields.size()) {
        fail("\"" + card_.fields[k] + "\" is outside the subset: " + form + " [m=N]");
        return;
      }
      double v = 0.0;
      // The value is read before the key is looked at, so even a part that is skipped, such as
      // ic=, must hold a valid number.
      if (!number(k + 2, v, key + "=")) return;
      if (key == own || key == "value") {
        e_.value = v;
        valued = true;
      } else if (key == "m") {
        multiplier = v;
      } else if (key == "ac" && e_.kind == 'R') {
        ac_value = v;
      } else if (key == "ic" && e_.kind != 'R') {
        skipped_.push_back("ic=" + card_.fields[k + 2] + " (it does nothing in an AC analysis)");
      } else if (key == "tc1" || key == "tc") {
        tc1 = v;
      } else if (key == "tc2") {
        tc2 = v;
      } else if (key == "temp") {
        temperature = v;
      } else if (key == "dtemp") {
        offset = v;
      } else {
        fail(card_.fields[k] + "= is outside the subset: " + form + " [m=N]");
        return;
      }
    }
    if (!valued) {
      fail("too few fields: the subset takes " + std::string(form));
      return;
    }
    // Done after the loop, so the place of ac= on the card does not matter, and before the
    // temperature factor, which then scales the ac value. ac=0 leaves the plain value standing.
    if (ac_value != 0.0) e_.value = ac_value;  // the resistance of the AC analysis
    if (tc1 != 0.0 || tc2 != 0.0 || temperature || offset)
      temperature_factor(tc1, tc2, temperature, offset);
    if (multiplier <= 0.0) {
      fail("m=" + std::to_string(multiplier) + " needs a positive number of elements in parallel");
      return;
    }
    e_.multiplier = multiplier;
    // Parallel elements: with m=2 a 1k resistor becomes 500 and a 1n capacitor 2n. Inductors
    // divide as resistors do.
    e_.value = e_.kind == 'C' ? e_.value * multiplier : e_.value / multiplier;
    // Tested last, so that a zero that comes from the temperature factor is caught as well as a
    // typed one.
    if (e_.value == 0.0) fail(a_what + " of 0 cannot be imported");
  }

  // SPICE's value at the element's temperature: (1 + tc1 dT + tc2 dT^2) times the nominal one.
  void temperature_factor(double tc1, double tc2, std::optional<double> temperature,
                          std::optional<double> offset) {
    // temp= replaces the netlist's temperature and dtemp= is added to whichever of the two holds.
    // At a netlist temperature of 27, dtemp=10 gives 37.
    const double t = temperature.value_or(netlist_.temperature) + offset.value_or(0.0);
    const double d = t - netlist_.nominal_temperature;
    // Without a difference or without coefficients the factor is 1: the value stays and the
    // settings are only noted as skipped.
    if (d == 0.0 || (tc1 == 0.0 && tc2 == 0.0)) {
      skipped_.push_back(
          "tc1=, tc2=, temp= (temperature is not modelled; at this temperature they change nothing)");
      return;
    }
    // For example 1000 Ohm with tc1=0.001 and d=10 is multiplied by 1.01 and becomes 1010.
    e_.value *= 1.0 + tc1 * d + tc2 * d * d;
    out_.notes.push_back(place_text(card_.place) + ": " + e_.name + " is taken at " + shown(t) +
                         " degrees C, as SPICE takes it: " + shown(e_.value) +
                         " (CIRQ does not model temperature)");
  }

  // Skips a transient source function: NAME(...) or NAME followed by numbers.
  std::size_t skip_transient(std::size_t k) {
    std::string shown = card_.fields[k];
    for (char& c : shown) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    skipped_.push_back(shown + "(...) (transient only; the ac and dc parts are kept)");
    ++k;
    if (field_is(k, "(")) {
      while (k < card_.fields.size() && card_.fields[k] != ")") ++k;
      return k + 1;
    }
    while (is_number(k)) ++k;
    return k;
  }

  // V and I: [[dc] VALUE] [ac [MAG [PHASE]]] [transient] [distof1|distof2 ...] [portnum N z0 R].
  void source() {
    double dc = 0.0;
    bool port = false;
    double z0 = 50.0;  // ngspice's default for a port
    for (std::size_t k = 3; k < card_.fields.size() && !error_;) {
      const std::string word = lower(card_.fields[k]);
      // The "=" after a word is optional: "dc 5" and "dc=5" read alike.
      const std::size_t value_at = field_is(k + 1, "=") ? k + 2 : k + 1;
      bool transient = false;
      for (const std::string_view t : TRANSIENT) transient = transient || word == t;
      if (transient) {
        k = skip_transient(k);
      } else if (word == "dc") {
        if (!is_number(value_at)) {
          fail("dc needs its value");
          return;
        }
        number(value_at, dc, "the dc value");
        k = value_at + 1;
      } else if (word == "ac") {
        e_.ac = true;
        e_.value = 1.0;  // ac alone is 1
        k = value_at;
        // Magnitude and phase are both optional, but a phase is only looked for after a magnitude.
        if (is_number(k)) {
          number(k++, e_.value, "the ac magnitude");
          if (is_number(k)) number(k++, e_.phase, "the ac phase");
        }
      } else if (word == "distof1" || word == "distof2") {
        skipped_.push_back(card_.fields[k] + " (distortion analysis only)");
        // The numbers after the word belong to it and are passed over without being checked.
        for (++k; is_number(k);) ++k;
      } else if ((word == "portnum" || word == "z0") && is_number(value_at)) {
        double v = 0.0;
        number(value_at, v, word);
        if (word == "z0") z0 = v;
        // z0 may stand before or after portnum, so both are only remembered here and put together
        // after the loop.
        port = port || word == "portnum";
        k = value_at + 1;
      } else if (k == 3 && is_number(k)) {
        number(k++, dc, "the dc value");
      } else {
        fail("\"" + card_.fields[k] + "\" is outside the subset (dc VALUE, ac MAG PHASE)");
        return;
      }
    }
    if (!e_.ac) e_.value = dc;
    if (port && e_.kind == 'V') e_.port_resistance = z0;
  }

  const SpiceCard& card_;
  const InstanceContext& context_;
  const FlatNetlist& netlist_;
  NetlistElement& e_;
  ElementReading& out_;
  std::optional<DeckError> error_;
  std::vector<std::string> skipped_;  // parts of the card that do nothing here, for its note
};

}  // namespace

// Compares the name as it stands, so capitals such as "GND" do not match.
bool is_ground(const std::string& node) { return node == "0" || node == "gnd"; }

// Stops at the first card refused; out then holds the elements before it, with their notes and
// warnings.
std::optional<DeckError> read_elements(const FlatNetlist& netlist, ElementReading& out) {
  std::pmr::monotonic_buffer_resource pool;
  // The views point into the names held by out.elements. Should that vector reallocate, short
  // names would move with their strings and the views would dangle.
  std::pmr::unordered_set<std::string_view> names(&pool);  // of the elements read, in place
  names.reserve(netlist.elements.size());
  // Room for every element at once keeps the views above valid; this counts on out.elements being
  // empty at the start.
  out.elements.reserve(netlist.elements.size());
  for (const PlacedElement& placed : netlist.elements) {
    NetlistElement& e = out.elements.emplace_back();
    CardReader reader(placed, netlist, e, out);
    std::optional<DeckError> error = reader.read();
    // Names are compared after the card is read, since read() sets the full name. The message is
    // put together before pop_back() destroys e.
    if (!error && !names.insert(e.name).second)
      error = DeckError{e.place.line, "a second element named " + e.name + e.used_by, e.place.file};
    if (error) {
      out.elements.pop_back();
      return error;
    }
  }
  return std::nullopt;
}
