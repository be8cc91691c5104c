// What cirqtool ac is asked to show: the probes as typed, resolved against the circuit's names.
#ifndef CIRQ_TOOL_AC_AC_PROBES_H
#define CIRQ_TOOL_AC_AC_PROBES_H

#include <string>

#include "tool/ac/ac_circuit.h"

enum class ProbeKind {
  Voltage,          // v(N), v(A,B)
  Ratio,            // v(..)/v(..)
  Current,          // i(NAME)
  Impedance,        // z(N)
  SourceImpedance,  // zin(NAME)
};

struct Probe {
  std::string text;  // as typed, blanks removed, names upper-cased: the column's name
  ProbeKind kind = ProbeKind::Voltage;
  // Node numbers: V(a) - V(b) (Voltage, Impedance: a), over V(c) - V(d) (Ratio).
  int a = 0, b = 0, c = 0, d = 0;
  int branch = 0;       // Current, SourceImpedance
  bool turned = false;  // the element's first node is the branch's minus node
  PairPart part = PairPart::Whole;  // Current: the part of a folded parallel pair
  bool impedance() const {
    return kind == ProbeKind::Impedance || kind == ProbeKind::SourceImpedance;
  }
};

// The probe typed; an empty text, else why it is refused (a name that does not exist, a form
// not known).
std::string parse_probe(const std::string& typed, const AcCircuit& circuit, Probe& probe);

// The branch of an element (R1, X1.R3) or of a macromodel's member (Q1.RPI, X1.Q1.RPI), name
// upper-cased, into probe.branch and probe.turned; an empty text, else why there is none.
std::string find_element(const std::string& name, const AcCircuit& circuit, Probe& probe);

// The names macromodel members take after the element's name and a point, by kind, for help.
extern const char* const MEMBER_LABELS;

#endif  // CIRQ_TOOL_AC_AC_PROBES_H
