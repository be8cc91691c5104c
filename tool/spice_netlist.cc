// The ngspice netlist of a circuit.
#include "tool/spice_netlist.h"

#include <array>
#include <cctype>
#include <cmath>
#include <numbers>
#include <set>

#include "analysis/branch_admittance.h"
#include "common/printable_text.h"
#include "tool/number_text.h"

namespace {

// ngspice's AC frequency, kept off 0 for the operating point, where the frequency-dependent
// values would otherwise divide by zero or short a winding; every AC frequency lies above it.
constexpr const char* HERTZ = "max(hertz,1e-12)";

std::string num(float v) { return shortest_text(v); }
// A value taken over from the file as it stands; a derived one with all its digits.
std::string num(double v) {
  const float f = static_cast<float>(v);
  return static_cast<double>(f) == v ? shortest_text(f) : shortest_text(v);
}

class NetlistWriter {
 public:
  NetlistWriter(const CircuitRecord& c, const WorkingData& w, SpiceNetlist& out) : c_(c), w_(w), out_(out) {}

  void write_branches();

 private:
  const Branch& b(int j) const { return c_.branch(j); }
  static std::string node(int n) { return std::to_string(n); }
  static std::string internal(int j, int k) { return "b" + std::to_string(j) + "_" + std::to_string(k); }

  // The element name: its letter, the branch's name, the member's part for a macromodel member
  // (unless member_part is false) and a suffix, made unique among all names (SPICE names are
  // told apart without regard to case; the branch name is upper case already).
  std::string name(char letter, int j, const std::string& suffix = "", bool member_part = true) {
    static constexpr const char* MEMBER_PARTS[5][5] = {{""},
                                                       {"_PRI", "_SEC", "_PRI", "_SEC"},
                                                       {"_IN", "_SERIES", "_OUT"},
                                                       {"_BE", "_BE", "_C", "_CE"},
                                                       {"_INP", "_INN", "_OUT", "_P", "_N"}};
    std::string stem;
    for (const char ch : b(j).nomenclature.trimmed()) stem += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
    if (stem.empty()) stem = "B" + std::to_string(j);
    // A branch named after its element keeps its name: R1 stays R1, LOAD becomes RLOAD.
    if (stem[0] != letter) stem.insert(stem.begin(), letter);
    const SplitCode sc = split_type_code(b(j).type_code);
    if (member_part && sc.kind >= 1 && sc.kind <= 4 && sc.position < 5) stem += MEMBER_PARTS[sc.kind][sc.position];
    stem += suffix;
    std::string n = stem;
    for (int k = 2; used_.count(n) != 0; ++k) n = stem + "_" + std::to_string(k);
    used_.insert(n);
    return n;
  }
  void line(const std::string& text) { out_.text += text + "\n"; }
  void comment(int j, const std::string& text) {
    line("* branch " + std::to_string(j) + " (" + std::string(b(j).nomenclature.trimmed()) + "): " + text);
  }
  void warn(int j, const std::string& text) {
    comment(j, text);
    out_.warnings.push_back("branch " + std::to_string(j) + " (" + std::string(b(j).nomenclature.trimmed()) + "): " + text);
  }

  // Where a branch's own elements start: after a zero-volt source when its current controls.
  std::string entry(int j) {
    if (!sensed_[j]) return node(b(j).plus_node);
    line(sense_name(j) + " " + node(b(j).plus_node) + " " + internal(j, 0) + " 0");
    return internal(j, 0);
  }
  std::string sense_name(int j) {
    // An independent voltage source senses its own current.
    const int t = b(j).type_code;
    if (senseNames_[j].empty()) {
      senseNames_[j] = t == AcVoltageSource || t == DcVoltageSource ? name('V', j) : name('V', j, "_SENSE");
    }
    return senseNames_[j];
  }

  void passive(int j, int base);
  void current_source(int j, int base);
  // A current of gain times the controller's voltage (G) or current (F) driven into the plus node.
  void controlled_voltage(int j, const std::string& nodes_plus, const std::string& nodes_minus, int k, double gain);
  void controlled_current(int j, int k, double gain);
  void op_amp_output(int j, int k);
  void voltage_source(int j, const Participation& p);
  bool transformer(int start);
  void line_arms(int start);

  const CircuitRecord& c_;
  const WorkingData& w_;
  SpiceNetlist& out_;
  std::set<std::string> used_;
  std::array<bool, MAX_BRANCHES + 1> sensed_{};
  std::array<std::string, MAX_BRANCHES + 1> senseNames_;
};

void NetlistWriter::passive(int j, int base) {
  const Branch& br = b(j);
  const SplitCode sc = split_type_code(br.type_code);
  const std::string minus = node(br.minus_node);
  const std::string a = num(br.value1);
  const std::string v2 = num(br.value2);
  if (sc.kind == 3 && sc.position == 3) {
    // The transistor's output conductance is taken from its second value.
    line(name('R', j) + " " + entry(j) + " " + minus + " " + num(1.0 / static_cast<double>(br.value2)));
    return;
  }
  switch (base) {
    case Resistor:
      line(name('R', j) + " " + entry(j) + " " + minus + " " + a);
      break;
    case Capacitor:
      line(name('C', j) + " " + entry(j) + " " + minus + " " + a);
      break;
    case Inductor:
      line(name('L', j) + " " + entry(j) + " " + minus + " " + a);
      break;
    case InductorWithQ: {
      warn(j, "constant-Q inductor: its loss resistor 2 pi f L / Q follows ngspice's AC frequency (hertz)");
      const std::string from = entry(j);
      line(name('L', j) + " " + from + " " + internal(j, 1) + " " + a);
      line(name('R', j, "_Q") + " " + internal(j, 1) + " " + minus + " R='2*pi*" + HERTZ + "*" + a + "/" + v2 + "'");
      break;
    }
    case CapacitorWithQ: {
      warn(j, "constant-Q capacitor: its loss resistor Q / (2 pi f C) follows ngspice's AC frequency (hertz)");
      const std::string from = entry(j);
      line(name('C', j) + " " + from + " " + minus + " " + a);
      line(name('R', j, "_Q") + " " + from + " " + minus + " R='" + v2 + "/(2*pi*" + HERTZ + "*" + a + ")'");
      break;
    }
    case SeriesRL:
    case SeriesRC: {
      const std::string from = entry(j);
      line(name('R', j) + " " + from + " " + internal(j, 1) + " " + a);
      line(name(base == SeriesRL ? 'L' : 'C', j) + " " + internal(j, 1) + " " + minus + " " + v2);
      break;
    }
    case ParallelRC:
    case ParallelRL: {
      const std::string from = entry(j);
      line(name('R', j) + " " + from + " " + minus + " " + a);
      line(name(base == ParallelRL ? 'L' : 'C', j) + " " + from + " " + minus + " " + v2);
      break;
    }
    default:
      break;
  }
}

void NetlistWriter::current_source(int j, int base) {
  const Branch& br = b(j);
  // SPICE drives a source's current out at its second node: the plus node is written second.
  const std::string nodes = node(br.minus_node) + " " + node(br.plus_node);
  if (base == DcCurrentSource) {
    comment(j, "a DC source acts at the operating point only, as in CIRQ at 0 Hz only");
    line(name('I', j) + " " + nodes + " DC " + num(br.value1));
  } else {
    line(name('I', j) + " " + nodes + " DC 0 AC " + num(br.value1) + " " + num(br.value2));
  }
}

void NetlistWriter::controlled_voltage(int j, const std::string& plus, const std::string& minus, int k,
                                       double gain) {
  // G drives gain times the controlling voltage out at its second node.
  const std::string control = node(b(k).plus_node) + " " + node(b(k).minus_node);
  if (gain >= 0.0) {
    line(name('G', j) + " " + minus + " " + plus + " " + control + " " + num(gain));
  } else {
    line(name('G', j) + " " + plus + " " + minus + " " + control + " " + num(-gain));
  }
}

void NetlistWriter::controlled_current(int j, int k, double gain) {
  const std::string plus = node(b(j).plus_node);
  const std::string minus = node(b(j).minus_node);
  const std::string sense = sense_name(k);
  if (gain >= 0.0) {
    line(name('F', j) + " " + minus + " " + plus + " " + sense + " " + num(gain));
  } else {
    line(name('F', j) + " " + plus + " " + minus + " " + sense + " " + num(-gain));
  }
}

void NetlistWriter::op_amp_output(int j, int k) {
  const double gain = w_.workingValue1[j];
  const double lag = std::fabs(w_.workingValue2[j]);  // 1 / corner frequency
  if (lag == 0.0) {
    controlled_voltage(j, node(b(j).plus_node), node(b(j).minus_node), k, gain);
    return;
  }
  // The gain into 1 ohm with C = lag / 2 pi on an internal node gives gain / (1 + j f lag) volts
  // there, which a unit transconductance drives into the output.
  const std::string pole = internal(j, 1);
  const std::string control = node(b(k).plus_node) + " " + node(b(k).minus_node);
  line(name('G', j) + " 0 " + pole + " " + control + " " + num(gain));
  line(name('R', j, "_POLE") + " " + pole + " 0 1");
  line(name('C', j, "_POLE") + " " + pole + " 0 " + num(lag / (2.0 * std::numbers::pi)));
  line(name('G', j, "_OUT") + " " + node(b(j).minus_node) + " " + node(b(j).plus_node) + " " + pole + " 0 1");
}

// V and VDC as SPICE writes them; E the voltage across its controlling branch, H the current
// through it (sensed by the source itself where it is one).
void NetlistWriter::voltage_source(int j, const Participation& p) {
  const Branch& br = b(j);
  const std::string minus = node(br.minus_node);
  switch (br.type_code) {
    case AcVoltageSource:
      line(sense_name(j) + " " + node(br.plus_node) + " " + minus + " DC 0 AC " + num(br.value1) + " " + num(br.value2));
      break;
    case DcVoltageSource:
      comment(j, "a DC source acts at the operating point only; in the AC analysis it is 0 V, as in CIRQ away from 0 Hz");
      line(sense_name(j) + " " + node(br.plus_node) + " " + minus + " DC " + num(br.value1));
      break;
    case VoltageControlledVoltageSource: {
      const int k = p.controller;
      const std::string from = entry(j);
      line(name('E', j) + " " + from + " " + minus + " " + node(b(k).plus_node) + " " + node(b(k).minus_node) + " " +
           num(br.value1));
      break;
    }
    default: {
      const std::string sense = sense_name(p.controller);
      const std::string from = entry(j);
      line(name('H', j) + " " + from + " " + minus + " " + sense + " " + num(br.value1));
      break;
    }
  }
}

// The four members as coupled windings, when their values are those of a pair of coupled
// inductors; false (nothing written) when they are not, for instance edited by hand.
bool NetlistWriter::transformer(int start) {
  const double l1 = b(start).value1;      // primary inductance less the coupled part
  const double l2 = b(start + 1).value1;  // the same of the secondary
  const double ga = b(start + 2).value1;  // the secondary's current share in the primary
  const double gb = b(start + 3).value1;
  const double p = ga * gb;  // the coupling coefficient squared
  if (!(p > 0.0 && p < 1.0 && ga > 0.0 && l1 > 0.0 && l2 > 0.0)) return false;
  if (std::fabs(ga * l1 - gb * l2) > 1e-5 * std::fabs(ga * l1)) return false;
  const std::string lp = name('L', start);
  const std::string ls = name('L', start + 1);
  line(lp + " " + node(b(start).plus_node) + " " + node(b(start).minus_node) + " " + num(l1 / (1.0 - p)));
  // The secondary member runs from the fourth node to the dotted third one.
  line(ls + " " + node(b(start + 1).minus_node) + " " + node(b(start + 1).plus_node) + " " + num(l2 / (1.0 - p)));
  line(name('K', start, "", false) + " " + lp + " " + ls + " " + num(std::sqrt(p)));
  return true;
}

// The exact pi-equivalent: the shunt arms 1/(Zo coth(gamma l / 2)) at either end and the series
// arm 1/(Zo sinh(gamma l)), each as a resistor and a capacitor whose values follow hertz.
//
// ngspice keeps only about eleven figures of a number in an expression of hertz. Near a whole
// number of half waves the shunt arms' cosh(a l) + cos(theta) is a small difference of two
// figures near 1, and the arms nearly cancel one another, so that the rounding of cosh(a l)
// alone would shift the line's response by parts in 10^4; written as
// (cosh(a l) - 1) + 2 cos^2(theta / 2), a sum of two positive terms, it keeps its figures.
void NetlistWriter::line_arms(int start) {
  const double zo = w_.workingValue1[start];
  const std::string theta = "(" + num(w_.workingValue2[start]) + "*" + HERTZ + ")";
  const std::string sh = num(w_.workingValue1[start + 1]);
  const std::string ch = num(w_.workingValue2[start + 1]);
  const std::string ch_less_one = num(w_.workingValue2[start + 1] - 1.0);
  const std::string z = num(zo);
  warn(start, "transmission line: its pi-equivalent's resistors and capacitors follow ngspice's AC frequency (hertz)");
  const std::string half_cos = "cos(0.5*" + theta + ")";
  const std::string shunt = "(" + ch_less_one + "+2*" + half_cos + "*" + half_cos + ")";  // cosh(a l) + cos(theta)
  const std::string shunt_r = "R='" + z + "*" + shunt + "/" + sh + "'";
  const std::string shunt_c = "C='sin" + theta + "/(" + z + "*" + shunt + "*2*pi*" + HERTZ + ")'";
  const std::string s2 = "(" + sh + "*" + sh + "*cos" + theta + "*cos" + theta + "+" + ch + "*" + ch + "*sin" + theta +
                         "*sin" + theta + ")";
  const std::string series_r = "R='" + z + "*" + s2 + "/(" + sh + "*cos" + theta + ")'";
  const std::string series_c = "C='-" + ch + "*sin" + theta + "/(" + z + "*" + s2 + "*2*pi*" + HERTZ + ")'";
  for (int m = 0; m < 3; ++m) {
    const Branch& br = b(start + m);
    const std::string nodes = " " + node(br.plus_node) + " " + node(br.minus_node) + " ";
    line(name('R', start + m) + nodes + (m == 1 ? series_r : shunt_r));
    line(name('C', start + m) + nodes + (m == 1 ? series_c : shunt_c));
  }
}

void NetlistWriter::write_branches() {
  // Which branches take part, and which currents control.
  std::array<Participation, MAX_BRANCHES + 1> part{};
  std::array<bool, MAX_BRANCHES + 1> coupled{};
  int line_start = 0;
  for (int j = 1; j <= c_.branch_count; ++j) part[j] = participation(c_, j, line_start);
  for (int j = 1; j <= c_.branch_count; ++j) {
    const SplitCode sc = split_type_code(b(j).type_code);
    const int k = part[j].controller;
    const bool current_sensed = (part[j].kind == ContributionKind::Controlled && sc.base == CurrentControlledSource) ||
                                (part[j].kind == ContributionKind::ControlledVoltage && senses_current(sc.base));
    if (current_sensed && sc.kind != 1) {
      // A voltage source of its own senses its current; any other branch through a 0 V source.
      const int t = b(k).type_code;
      if (t != AcVoltageSource && t != DcVoltageSource) sensed_[k] = true;
    }
  }

  for (int j = 1; j <= c_.branch_count; ++j) {
    const Branch& br = b(j);
    const SplitCode sc = split_type_code(br.type_code);
    const Participation& p = part[j];
    if (sc.kind == 1 && sc.position == 0 && p.kind != ContributionKind::None) {
      bool whole = true;
      for (int m = 1; m < 4; ++m) whole = whole && part[j + m].kind != ContributionKind::None;
      if (whole && transformer(j)) {
        for (int m = 0; m < 4; ++m) coupled[j + m] = true;
      } else {
        // Written member by member: the windings' currents are sensed for the other side.
        sensed_[j] = sensed_[j + 1] = true;
      }
    }
    if (coupled[j]) {
      if (sc.position > 0) comment(j, "member of the coupled windings above");
      continue;
    }
    if (p.kind == ContributionKind::None) {
      comment(j, is_open(br) ? "open: left out" : "takes no part in the solution: left out");
      continue;
    }
    if (sc.kind == 2) {
      if (sc.position == 0) {
        line_arms(j);
      } else {
        comment(j, "member of the transmission line above");
      }
      continue;
    }
    switch (p.kind) {
      case ContributionKind::Admittance:
        passive(j, sc.base);
        break;
      case ContributionKind::Current:
        current_source(j, sc.base);
        break;
      case ContributionKind::Controlled:
        if (sc.kind == 4) {
          op_amp_output(j, p.controller);
        } else if (sc.base == VoltageControlledSource) {
          controlled_voltage(j, node(br.plus_node), node(br.minus_node), p.controller, w_.workingValue1[j]);
        } else {
          controlled_current(j, p.controller, w_.workingValue1[j]);
        }
        break;
      case ContributionKind::VoltageSource:
      case ContributionKind::ControlledVoltage:
        voltage_source(j, p);
        break;
      case ContributionKind::None:
        break;
    }
  }
}

}  // namespace

SpiceNetlist spice_netlist(const CircuitRecord& c, const WorkingData& w, const SpiceOptions& options) {
  SpiceNetlist out;
  // The circuit is named after its file, and a file's name may hold any byte: a line end in it
  // would start a card of its own.
  std::string title = "CIRQ circuit " + printable_text(c.circuit_name.trimmed());
  const std::string remarks(c.remarks.trimmed());
  if (!remarks.empty()) title += ": " + remarks;
  out.text = title + "\n";
  out.text += "* from " + printable_text(options.source) +
              " by cirqtool; node 0 is ground, internal nodes bJ_K belong to branch J\n";
  NetlistWriter writer(c, w, out);
  writer.write_branches();
  const int n = options.node != 0 ? options.node : c.solution_node;
  out.text += ".options noopac\n";
  out.text += ".ac " + options.sweep + "\n";
  out.text += ".print ac vm(" + std::to_string(n) + ") vp(" + std::to_string(n) + ")\n";
  out.text += ".end\n";
  return out;
}
