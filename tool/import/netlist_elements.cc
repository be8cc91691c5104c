// Element cards.
#include "tool/import/netlist_elements.h"

#include <array>
#include <cctype>
#include <set>
#include <string_view>

namespace {

// Turns element cards into NetlistElement records and stops at the first card outside the subset.
// For each card read_elements fills in the name and nodes, then picks by the first letter the
// checks that a Reader makes on the remaining fields. The Reader keeps the first error, which is
// looked at once after the switch. Element names end up in upper case and node names in lower
// case, so later lookups can compare them directly. Elements read before a bad card stay in the
// output vector.
std::string upper(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

// Why an element letter outside the subset is refused.
std::string refusal(char kind) {
  switch (kind) {
    case 'X': return "subcircuits (X) are not supported";
    case 'D': case 'Q': case 'M': case 'J': case 'Z':
      return std::string("devices with models (") + kind + ") are not supported";
    case 'T': case 'O': case 'U': case 'Y': return "SPICE's transmission lines are not supported";
    case 'B': return "behavioural sources (B) are not supported";
    case 'S': case 'W': return "switches are not supported";
    default: return std::string("elements of type ") + kind + " are not supported";
  }
}

// Compared with whole lower-cased fields, so entries here must be lower case.
constexpr std::array<std::string_view, 10> TRANSIENT = {"sin", "pulse", "pwl", "exp", "sffm",
                                                        "am", "trnoise", "trrandom", "distof1", "distof2"};

// Holds references to the card and the element being filled, so both must outlive it. Its checks
// return true to go on, which lets them be chained with &&.
struct Reader {
  const SpiceCard& card;
  NetlistElement& e;
  std::optional<DeckError> error;

  bool fail(const std::string& why) {
    // The first reason stays: for poly(1) the field count fails as well, but the polynomial
    // message is the one reported.
    if (!error) error = DeckError{card.line, why};
    return false;
  }
  bool count(std::size_t n, const char* form) {
    // The count includes the element name: R1 1 0 1k has 4 fields.
    if (card.fields.size() == n) return true;
    return fail(std::string(card.fields.size() < n ? "too few" : "too many") + " fields: the subset takes " + form);
  }
  bool number(std::size_t k, double& v, const char* what) {
    // The index is not checked here; callers run count() or compare k with the size first. On
    // failure v keeps its old value.
    const auto n = spice_number(card.fields[k]);
    if (!n) return fail(std::string(what) + " \"" + card.fields[k] + "\" is not a number (models are not supported)");
    v = *n;
    return true;
  }
  // Looks at e.value, so it has to follow number() in a chain.
  bool nonzero(const char* what) { return e.value != 0.0 || fail(std::string(what) + " of 0 cannot be imported"); }

  // V and I: [[dc] value] [ac [magnitude [phase]]].
  bool source() {
    // Held apart from e.value because the dc and ac parts may come in either order.
    double dc = 0.0;
    // The loop header doesn't advance k; every branch that accepts a field must do so itself.
    for (std::size_t k = 3; k < card.fields.size();) {
      const std::string word = lower(card.fields[k]);
      for (const std::string_view t : TRANSIENT) {
        if (word == t) return fail("transient sources (" + card.fields[k] + ") are not supported");
      }
      if (word == "(" || word == ")") return fail("transient sources are not supported");
      if (word == "dc") {
        // For "dc abc" number() has already recorded its own reason, which stands; "dc needs its
        // value" shows only when the field is absent.
        if (k + 1 >= card.fields.size() || !number(k + 1, dc, "the dc value")) return fail("dc needs its value");
        k += 2;
      } else if (word == "ac") {
        e.ac = true;
        e.value = 1.0;  // ac alone is 1
        ++k;
        if (k < card.fields.size() && spice_number(card.fields[k])) {
          number(k++, e.value, "the ac magnitude");
          if (k < card.fields.size() && spice_number(card.fields[k])) number(k++, e.phase, "the ac phase");
        }
      } else if (k == 3 && spice_number(card.fields[k])) {
        // A bare value counts as dc only directly after the nodes: in V1 1 0 ac 1 30 7 the 7 is
        // refused.
        number(k++, dc, "the dc value");
      } else {
        return fail("\"" + card.fields[k] + "\" is outside the subset (dc VALUE, ac MAG PHASE)");
      }
    }
    // With an ac part the dc value is dropped: dc 5 ac 1 30 gives value 1 and phase 30.
    if (!e.ac) e.value = dc;
    return true;
  }
};

}  // namespace

// Expects lower case; node() lowers the field before asking.
bool is_ground(const std::string& node) { return node == "0" || node == "gnd"; }

std::optional<DeckError> read_elements(const SpiceDeck& deck, std::vector<NetlistElement>& out) {
  std::set<std::string> names;
  for (const SpiceCard& card : deck.cards) {
    NetlistElement e;
    e.line = card.line;
    e.name = upper(card.fields[0]);
    e.kind = e.name[0];
    Reader r{card, e, std::nullopt};
    // Ground is kept as "0", whichever way it is written.
    const auto node = [&](std::size_t k) {
      // An absent field gives an empty name, so nodes can be read before count() has checked the
      // card.
      const std::string n = k < card.fields.size() ? lower(card.fields[k]) : std::string();
      return is_ground(n) ? std::string("0") : n;
    };
    e.plus = node(1);
    e.minus = node(2);
    for (const std::string& f : card.fields) {
      if (lower(f) == "poly") r.fail("polynomial sources are not supported");
    }
    switch (e.kind) {
      case 'R':
        r.count(4, "R n+ n- VALUE") && r.number(3, e.value, "the resistance") && r.nonzero("a resistance");
        break;
      case 'L':
        r.count(4, "L n+ n- VALUE") && r.number(3, e.value, "the inductance") && r.nonzero("an inductance");
        break;
      case 'C':
        r.count(4, "C n+ n- VALUE") && r.number(3, e.value, "the capacitance") && r.nonzero("a capacitance");
        break;
      case 'K':
        // Fields 1 and 2 of a K card name inductors, so they move to the controls in upper case,
        // as element names are stored, and the node fields are emptied.
        e.control = upper(node(1));
        e.control2 = upper(node(2));
        e.plus.clear();
        e.minus.clear();
        r.count(4, "K L1 L2 COUPLING") && r.number(3, e.value, "the coupling");
        break;
      case 'V':
      case 'I':
        if (card.fields.size() < 3) r.fail("too few fields: the subset takes V n+ n- [dc VALUE] [ac MAG PHASE]");
        else r.source();
        break;
      case 'E':
      case 'G':
        e.sense_plus = node(3);
        e.sense_minus = node(4);
        r.count(6, "E n+ n- nc+ nc- GAIN") && r.number(5, e.value, "the gain");
        break;
      case 'F':
      case 'H':
        e.control = upper(node(3));
        r.count(5, "F n+ n- VNAME GAIN") && r.number(4, e.value, "the gain");
        break;
      default:
        r.fail(refusal(e.kind));
        break;
    }
    // Must come before the node comparison: a bare "R1" has two empty nodes and would otherwise be
    // reported as shorted.
    if (r.error) return r.error;
    if (e.kind != 'K' && e.plus == e.minus) {
      return DeckError{card.line, "both nodes of " + e.name + " are " + e.plus};
    }
    if (!names.insert(e.name).second) return DeckError{card.line, "a second element named " + e.name};
    out.push_back(e);
  }
  return std::nullopt;
}
