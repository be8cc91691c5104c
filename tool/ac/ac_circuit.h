// The circuit cirqtool ac solves: a CIRQ circuit file or a SPICE netlist read into the circuit
// record, its working data and its values in 64 bits, with the names probes use.
#ifndef CIRQ_TOOL_AC_AC_CIRCUIT_H
#define CIRQ_TOOL_AC_AC_CIRCUIT_H

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "circuit/branch_values.h"
#include "tool/cirq_files.h"

// Which part of a parallel R-L or R-C pair, folded to fit, an element is: its current is the
// pair's voltage times its own admittance. Whole for every other element.
enum class PairPart { Whole, Resistance, Reactance };

struct AcElement {
  int branch = 0;       // 1..branch_count
  bool turned = false;  // the element's first node is the branch's minus node
  PairPart part = PairPart::Whole;
};

// A netlist as read, kept so that a study can read it again with changed .param values.
struct NetlistSource {
  std::string text;
  std::string path;
  std::set<std::string> keep;
};

struct AcCircuit {
  std::unique_ptr<ToolRecords> records;  // the circuit record and the working data
  BranchValues values;
  std::map<std::string, int> nodes;           // upper-cased name -> node number, ground "0"
  std::map<std::string, AcElement> elements;  // upper-cased name -> branch
  std::string sweep;                          // the netlist's .ac card after ".ac", or ""
  std::vector<std::string> notes;             // the import's notes and warnings
  std::vector<std::string> warnings;          // of those, the import's warnings (folds, 4k7 values)
  std::string default_probe;                  // "v(NODE)"
  bool netlist = false;
  std::shared_ptr<const NetlistSource> source;  // a netlist's text; none for a .CQI
  std::map<std::string, double> parameters;     // the netlist's own .param values, upper-cased
};

// Reads a .CQI (by its extension) or a SPICE netlist; keep: nodes a netlist's import must not
// fold away where it has to fold to fit. An empty text on success, else the problem after the
// file it lies in (and its line, where it has one).
std::string load_ac_circuit(const std::string& path, const std::set<std::string>& keep,
                            AcCircuit& out);

// The circuit read again from its netlist with these .param values (names lower case) in place
// of the netlist's own: every value that uses them moves. An empty text on success, else the
// problem (out unchanged then).
std::string reload_ac_netlist(const std::map<std::string, double>& overrides, AcCircuit& out);

// The working values again from circuit.values, after a caller changed them (a study's next
// set of values); AcEngine::prepare() then takes them up.
void prepare_values(AcCircuit& circuit);

// The working node of node k.
int working_node(const CircuitRecord& c, int k);

#endif  // CIRQ_TOOL_AC_AC_CIRCUIT_H
