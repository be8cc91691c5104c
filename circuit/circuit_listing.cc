// The listing lines of the branches.
#include "circuit/circuit_listing.h"

#include <cstdlib>
#include <string>
#include <string_view>

#include "circuit/circuit_record.h"
#include "common/config_image.h"
#include "common/text_format.h"
#include "common/utf8_text.h"
#include "common/value_display.h"

namespace {

// What a listing line is made of.
struct Listed {
  // Both references are borrowed: Listed lives only inside one branch_line call, so the circuit
  // and config must outlast that call and no longer.
  const CircuitRecord& circuit;
  const ConfigData& config;
};

// Returns an owned string so that callers can join it to other text with +.
std::string unit_text(const Listed& s, EditorUnit unit) {
  return std::string(s.config.unit_text(unit));
}

// The unit after value1, by base type.
std::string first_unit(const Listed& s, int base) {
  switch (base) {
    case Resistor:
    case SeriesRL:
    case SeriesRC:
    case ParallelRC:
    case ParallelRL:
      return unit_text(s, EditorUnit::Resistance);
    case Capacitor:
    case CapacitorWithQ:
      return unit_text(s, EditorUnit::Capacitance);
    case Inductor:
    case InductorWithQ:
      return unit_text(s, EditorUnit::Inductance);
    case AcCurrentSource:
    case DcCurrentSource:
      return unit_text(s, EditorUnit::Source);
    case VoltageControlledSource:
      return unit_text(s, EditorUnit::Transconductance);
    case AcVoltageSource:
    case DcVoltageSource:
    case VoltageControlledVoltageSource:
    case CurrentControlledVoltageSource:
      // The table is read from index 1: code 22 (V) gives 22 - 22 + 1 = 1 and code 25 (H) gives 4.
      // The four voltage source codes must therefore stay consecutive.
      return s.config.sourceUnits[static_cast<std::size_t>(base - FIRST_VOLTAGE_SOURCE_TYPE + 1)].str();
    default:
      // F, whose gain is a plain ratio, lands here. The three blanks stand where "Ohm" would, so
      // the columns after the unit do not shift.
      return "   ";
  }
}

// The unit after value2 of the two-value types 4 to 9.
std::string second_unit(const Listed& s, int base) {
  switch (base) {
    case InductorWithQ:
    case CapacitorWithQ:
      return "Q  ";
    case SeriesRL:
    case ParallelRL:
      return unit_text(s, EditorUnit::Inductance);
    default:
      return unit_text(s, EditorUnit::Capacitance);
  }
}

// Members outside the list (only in a damaged circuit) read as empty branches.
const Branch& member(const Listed& s, int j) {
  // Static because a reference to it is returned; its zero fields then list as node 0 and value 0.
  static const Branch NONE;
  return j >= 1 && j <= s.circuit.branch_count ? s.circuit.branch(j) : NONE;
}

// The text ends with the multiplier letter, or a blank, so the unit is joined on with no space:
// 4700 gives "  4.7000 k" and then "Ohm".
std::string medium(const Listed& s, float v) {
  return format_value(v, Width::Medium, s.config.suffixes);
}

// Builds the line from left to right. m is three blanks or three asterisks, and its pieces fill
// the gaps between fields, so open and closed lines have the same width.
std::string ordinary_line(const Listed& s, int j, const std::string& m) {
  const Branch& b = s.circuit.branch(j);
  const std::string m1 = m.substr(0, 1);
  const std::string m2 = m.substr(0, 2);
  const int base = b.type_code;
  std::string line = m1 + format_int(j, 3) + m2 + padded_to_width(b.nomenclature.view()) + m2 +
                     format_int(b.plus_node, 3) + " " + m1 + format_int(b.minus_node, 3) + " " + m2;
  line += medium(s, b.value1) + first_unit(s, base) + " " + m2;
  // A phase of exactly zero is left out. The 2 passed to without_negative_zero matches the two
  // decimals printed; change both together.
  if ((base == AcCurrentSource || base == AcVoltageSource) && b.value2 != 0.0f) {
    line += " " + format_fixed(without_negative_zero(b.value2, 2), 7, 2) + " " +
            unit_text(s, EditorUnit::Phase) + " " + m2;
  } else if (base >= InductorWithQ && base <= ParallelRL) {
    line += " " + medium(s, b.value2) + second_unit(s, base) + " " + m2;
  } else if (is_dependent_type(base)) {
    // The sign only tells open from closed, so the number is printed without it. A marker prints
    // as it is stored: -255 shows as 255.
    line += " Dep.Br.#" + format_int(std::abs(b.dep_ref), 3) + ", " +
            padded_to_width(b.dep_nomenclature.view());
  }
  return line;
}

// A group's lines together show its terminals and the parameters typed for it, one of each per
// line where there is one. Some lines therefore take their node or value from another member of
// the group, not from branch j.
std::string member_line(const Listed& s, int j, const std::string& m) {
  const Branch& b = s.circuit.branch(j);
  const SplitCode code = split_type_code(b.type_code);
  // Works because a group's members stand next to each other in order: type code 1213 at j = 3 has
  // position 2, so the group starts at branch 1.
  const int first = j - code.position;  // the group's first member
  const std::string m1 = m.substr(0, 1);
  const std::string m2 = m.substr(0, 2);
  const std::string name_part = m1 + format_int(j, 3) + m2 + padded_to_width(b.nomenclature.view());
  auto standard = [&](int node) {
    // Four labels per kind, counted from 1: transformer 1 to 4, line from 5, transistor from 9,
    // op-amp 13 to 16. The op-amp's input minus is 4 * 4 + 1 - 3 = 14.
    const int label = 4 * code.kind + code.position - 3;
    const std::string text =
        label >= 1 && label <= 16 ? s.config.memberLabels[label].str() : "    ";
    return name_part + m2 + format_int(node, 3) + " " + m1 + text + "  ";
  };
  const std::string narrow = format_value(b.value2, Width::Narrow, s.config.suffixes);
  // One key for kind and position: type code 3102 is kind 3, position 1, so case 31.
  switch (10 * code.kind + code.position) {
    case 10:
      return standard(b.plus_node) + medium(s, b.value2) + "Hy Primary";
    case 11:
      // The node comes from the group's fourth member, which lies across the secondary; the fourth
      // line itself then shows that winding's other node.
      return standard(member(s, first + 3).plus_node) + medium(s, b.value2) + "Hy Secondary";
    case 12:
      // The primary's second node, read from the group's first member.
      return standard(member(s, first).minus_node) +
             "  Coefficient of Coupling =" + format_fixed(b.value2, 6, 3);
    case 13:
      return standard(b.minus_node) + narrow + ": 1  Pri:Sec turns Ratio";
    case 20:
      return standard(b.plus_node) + medium(s, b.value1) + "Ohm Zo, " +
             format_fixed(b.value2, 5, 3) + " vel. prop.";
    case 21:
      return standard(b.minus_node) + medium(s, b.value1) + "Inch Length";
    case 22:
      return standard(b.minus_node) + medium(s, b.value1) + "db Atten. per 100 ft";
    case 30:
      return standard(b.plus_node) + medium(s, b.value2) + "    hfe";
    case 31:
      return standard(b.minus_node) + medium(s, b.value2) + "Hz  f-cutoff";
    case 32:
      return standard(b.plus_node) + medium(s, b.value2) + "Amp Ic";
    case 33:
      // This line has no terminal of its own. The marker and ten blanks fill the 13 columns that
      // standard uses for node and label, which keeps the value in its column.
      return name_part + m + std::string(10, ' ') + medium(s, b.value2) + "mho Hoe";
    case 40:
      return standard(b.plus_node) + format_fixed(without_negative_zero(b.value2, 1), 6, 1) + " db open-loop Gain";
    case 41:
      return standard(b.plus_node) + medium(s, b.value2) + "Hz -3 db corner freq.";
    case 42:
      // The first two op-amp lines are taken up by gain and corner frequency, so the resistances
      // are shown one line late: this third line shows the second member's R-input, and the fourth
      // shows the third member's R-output.
      return standard(b.plus_node) + medium(s, member(s, first + 1).value1) +
             "Ohm  R-input  [each]";
    case 43:
      return standard(b.minus_node) + medium(s, member(s, first + 2).value1) + "Ohm  R-output";
    default:
      return name_part + m;  // the op-amp's last member, and any unknown member
  }
}

}  // namespace

std::string branch_line(const CircuitRecord& c, const ConfigData& config, int j) {
  const Listed s{c, config};
  const Branch& b = s.circuit.branch(j);
  // Tests more than the sign: a reference of 0 or beyond branch_count also gets asterisks.
  const std::string m = listed_closed(s.circuit, b) ? "   " : "***";
  return b.type_code < 100 ? ordinary_line(s, j, m) : member_line(s, j, m);
}
