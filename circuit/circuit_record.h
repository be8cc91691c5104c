// The circuit in memory: the branch table, its node bookkeeping, name, remark line and stamp.
#ifndef CIRQ_CIRCUIT_CIRCUIT_RECORD_H
#define CIRQ_CIRCUIT_CIRCUIT_RECORD_H

#include <array>
#include <cstdint>
#include <string_view>

#include "common/fixed_text.h"
#include "common/time_stamp.h"

constexpr int MAX_BRANCHES = 204;  // capacity of the branch table
constexpr int MAX_GROWTH_BRANCHES = 200;  // add and ins refuse to grow a circuit past this
constexpr int MAX_NODES = 56;
constexpr std::int16_t PENDING_REF = 250;  // dependent reference typed, not yet resolved
constexpr std::int16_t DELETED_REF = 255;  // controlling branch deleted (stored negative)

// Base types 1..13 and 22..25 as entered; 14..17 are the macromodels, stored as their member
// groups. The voltage sources came later: their codes follow the type words 18..21 (back up,
// help, end), so that no earlier file holds them.
enum BranchType : std::int16_t {
  Resistor = 1, Capacitor, Inductor, InductorWithQ, CapacitorWithQ, SeriesRL, SeriesRC,
  ParallelRC, ParallelRL, AcCurrentSource, DcCurrentSource, VoltageControlledSource,
  CurrentControlledSource, Transformer, TransmissionLine, Transistor, OpAmp,
  AcVoltageSource = 22, DcVoltageSource, VoltageControlledVoltageSource,
  CurrentControlledVoltageSource
};
constexpr int FIRST_VOLTAGE_SOURCE_TYPE = AcVoltageSource;
constexpr int LAST_BRANCH_TYPE = CurrentControlledVoltageSource;

// Classes of base types.
constexpr bool is_passive_type(int base) { return base >= Resistor && base <= ParallelRL; }
// V, VDC, E and H: a fixed voltage between the nodes, with a current of its own.
constexpr bool is_voltage_source(int base) {
  return base >= AcVoltageSource && base <= CurrentControlledVoltageSource;
}
// G, F, E and H name a controlling branch.
constexpr bool is_dependent_type(int base) {
  return base == VoltageControlledSource || base == CurrentControlledSource ||
         base == VoltageControlledVoltageSource || base == CurrentControlledVoltageSource;
}
// F and H follow the current in their controlling branch; G and E the voltage across it.
constexpr bool senses_current(int base) {
  return base == CurrentControlledSource || base == CurrentControlledVoltageSource;
}
// A branch type entered by itself (not a macromodel).
constexpr bool is_single_type(int t) {
  return (t >= Resistor && t <= CurrentControlledSource) || is_voltage_source(t);
}
// What may control a dependent branch: a passive branch, or a voltage source (its voltage for
// G and E, the current through it for F and H).
constexpr bool can_control(int controller_code) {
  return is_passive_type(controller_code) || is_voltage_source(controller_code);
}

// Which command last changed the circuit; tells the check pass what to recount.
enum class EditMode : std::int16_t {
  None = 0, ListEntry, InsertDelete, FileRead, SolutionNode, Modify, OpenClose
};

// What value1 and value2 hold, by type (as entered and as the listing shows them):
//   R                 resistance, Ohm            -
//   C                 capacitance, F             -
//   L                 inductance, H              -
//   LQ, CQ            inductance H, capacitance F  Q
//   SL, PL            resistance, Ohm            inductance, H
//   SC, PC            resistance, Ohm            capacitance, F
//   I, V              amplitude, A or V          phase, degrees
//   ID, VDC           current A, voltage V       -
//   G, F, E, H        gain: A/V, A/A, V/V, V/A   -  (dep_ref names the controlling branch)
// The members of a macromodel (kind.position; type_code 100 * (10 * kind + position) + base),
// value1 the member's own value and value2 the parameter typed for it:
//   transformer 1.0  uncoupled primary L, H         primary inductance, H
//               1.1  uncoupled secondary L, H       secondary inductance, H
//               1.2  coupling / turns ratio          coupling coefficient
//               1.3  coupling x turns ratio          turns ratio
//   line        2.0  Zo, Ohm                         velocity of propagation (0: 0.75)
//               2.1  length, inch                    -
//               2.2  attenuation, dB per 100 ft      -
//   transistor  3.0  base-emitter resistance, Ohm    hfe
//               3.1  its capacitance, F              f-cutoff, Hz
//               3.2  -hfe (the collector source)     Ic, A
//               3.3  1 / Hoe, Ohm                    Hoe, mho
//   op-amp      4.0  R-input, Ohm                    open-loop gain, dB
//               4.1  R-input, Ohm                    -3 dB corner, Hz
//               4.2  R-output, Ohm                   -
//               4.3  output transconductance         -1 / corner (4.4: both negated)
struct Branch {
  std::int16_t type_code = 0;  // 1..13, or 100 * (10 * kind + position) + member base type
  FixedText<8> nomenclature;
  std::int16_t plus_node = 0;   // 0..56, 0 is ground
  std::int16_t minus_node = 0;
  float value1 = 0.0f;
  float value2 = 0.0f;
  std::int16_t dep_ref = 0;  // sign: closed (+) or open (-); magnitude 1, a branch, or a marker
  FixedText<8> dep_nomenclature;
};

// Indexed by branch number 1..204; entry 0 unused.
using BranchTable = std::array<Branch, MAX_BRANCHES + 1>;

struct CircuitRecord {
  std::int16_t branch_count = 0;  // 0..204
  std::int16_t max_node = 0;      // 0: no circuit installed
  std::int16_t solution_node = 1;
  std::int16_t open_count = 0;
  FixedText<8> circuit_name;
  FixedText<48> remarks;
  TimeStamp circuit_stamp;
  BranchTable branches;

  Branch& branch(int j) { return branches[j]; }
  const Branch& branch(int j) const { return branches[j]; }
};

struct SplitCode {
  std::int16_t base;
  std::int16_t kind;      // 0 ordinary branch, 1 transformer, 2 line, 3 transistor, 4 op-amp
  std::int16_t position;  // member position within its group, 0 first
};

// Inline: every pass over the branch list splits every code, and a call returns the three
// fields through memory, which the caller reads back as one word only after the last is stored.
inline SplitCode split_type_code(std::int16_t code) {
  if (code < 100) return SplitCode{code, 0, 0};
  const auto q = static_cast<std::int16_t>(code / 100);
  const auto kind = static_cast<std::int16_t>(q / 10);
  return SplitCode{static_cast<std::int16_t>(code - 100 * q), kind,
                   static_cast<std::int16_t>(q - 10 * kind)};
}
// Members of a group of the given kind: 1, 4, 3, 4, 5 for kinds 0 to 4.
std::int16_t group_size(std::int16_t kind);
// The first branch of the group that holds branch j.
int group_start(const CircuitRecord& c, int j);
inline bool is_open(const Branch& b) { return b.dep_ref < 0; }
// Open, or a dependent branch whose reference names no branch of the list (still pending):
// neither takes part in the analysis, and both count and list as open.
inline bool counts_as_open(const CircuitRecord& c, const Branch& b) {
  return b.dep_ref < 0 || b.dep_ref > c.branch_count;
}
// A typed name as nomenclatures are kept: the first 8 characters, letters a to z upper-cased.
FixedText<8> typed_nomenclature(std::string_view typed);

#endif  // CIRQ_CIRCUIT_CIRCUIT_RECORD_H
