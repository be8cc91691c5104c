// Loading a circuit for cirqtool ac: CIRQ's reader and check pass, or the import in memory.
#include "tool/ac/ac_circuit.h"

#include <cstdlib>
#include <sstream>

#include "circuit/circuit_check.h"
#include "circuit/circuit_edit.h"
#include "circuit/working_values.h"
#include "files/file_dialogue.h"
#include "tool/cirq_files.h"
#include "tool/import/netlist_import.h"
#include "tool/input_file.h"

namespace {

// ASCII letters only, as in the C locale.
std::string upper(std::string text) {
  for (char& ch : text) {
    if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
  }
  return text;
}

std::string trim(const std::string& text) {
  const std::size_t a = text.find_first_not_of(" \t\r");
  if (a == std::string::npos) return "";
  return text.substr(a, text.find_last_not_of(" \t\r") - a + 1);
}

// A circuit file's values as its text gives them: columns 22-36 and 37-51 of each branch line;
// the record's value where the text does not read as a number.
void values_from_text(const std::string& content, const CircuitRecord& c, BranchValues& v) {
  std::istringstream lines(content);
  std::string line;
  std::getline(lines, line);
  for (int j = 1; j <= c.branch_count && std::getline(lines, line); ++j) {
    v.value1[j] = c.branch(j).value1;
    v.value2[j] = c.branch(j).value2;
    if (line.size() < 51) continue;
    for (int k = 0; k < 2; ++k) {
      const std::string field = line.substr(21 + 15 * k, 15);
      char* end = nullptr;
      const double x = std::strtod(field.c_str(), &end);
      if (end == field.c_str()) continue;
      // Only where the text is the record's value: a value the reader refused or changed stays.
      if (static_cast<float>(x) == (k == 0 ? c.branch(j).value1 : c.branch(j).value2)) {
        (k == 0 ? v.value1 : v.value2)[j] = x;
      }
    }
  }
}

std::string load_cqi(const std::string& path, AcCircuit& a) {
  a.records = tool_session();
  if (std::string problem = load_circuit(path, *a.records); !problem.empty()) {
    return path + ": " + problem;
  }
  std::string content;
  read_input_file(path, content, FILE_READ_LIMIT);
  const CircuitRecord& c = a.records->circuit;
  values_from_text(content, c, a.values);
  prepare_values(a);
  for (int k = 0; k <= c.max_node; ++k) a.nodes[std::to_string(k)] = k;
  for (int j = 1; j <= c.branch_count; ++j) {
    const std::string name = trim(std::string(c.branch(j).nomenclature.view()));
    if (!name.empty() && a.elements.count(name) == 0) a.elements[name] = {j, false};
  }
  a.default_probe = "v(" + std::to_string(c.solution_node) + ")";
  return "";
}

std::string number_text(double x) {
  std::ostringstream t;
  t.precision(17);
  t << x;
  return t.str();
}

// The branch of an element; an R, L or C folded into a pair lies as its nodes say, each end
// the branch's end it is joined to (a series fold takes the node between the two away).
AcElement element_of(const NetlistImport& in, const ImportedElement& e) {
  AcElement element{e.branches.front(), e.turned_round};
  const Branch& b = in.circuit.branch(element.branch);
  const int base = split_type_code(b.type_code).base;
  if (base < SeriesRL || base > ParallelRL || e.branches.size() != 1) return element;
  const int plus = in.node_number(e.plus);
  element.turned = plus >= 0 ? plus != b.plus_node : in.node_number(e.minus) != b.minus_node;
  if (base == ParallelRC || base == ParallelRL) {
    element.part = e.kind == 'R' ? PairPart::Resistance : PairPart::Reactance;
  }
  return element;
}

// The netlist's circuit with these .param values into a (whose other members start empty).
std::string import_into(const NetlistSource& source, const std::map<std::string, double>& overrides,
                        AcCircuit& a) {
  ImportOptions options;
  options.keep_nodes.assign(source.keep.begin(), source.keep.end());
  options.parameters = overrides;
  NetlistImport in = import_netlist(source.text, source.path, options);
  const std::string& path = source.path;
  // As cirqtool import names it: the included file where the refusal lies in one.
  if (const auto& e = in.refusal) {
    return (e->file.empty() ? path : e->file) + (e->line > 0 ? ":" + std::to_string(e->line) : "") +
           ": " + e->reason;
  }
  a.notes = std::move(in.notes);
  a.notes.insert(a.notes.end(), in.warnings.begin(), in.warnings.end());
  a.warnings = std::move(in.warnings);
  a.netlist = true;
  a.records = tool_session();
  ToolRecords& r = *a.records;
  r.circuit = in.circuit;
  for (int j = 1; j <= r.circuit.branch_count; ++j) {
    a.values.value1[j] = in.branches[static_cast<std::size_t>(j - 1)].value1;
    a.values.value2[j] = in.branches[static_cast<std::size_t>(j - 1)].value2;
  }
  for (const ImportedElement& e : in.elements) {
    if (!e.branches.empty()) a.elements[upper(e.name)] = element_of(in, e);
  }
  for (const ParameterScope::Definition& p : in.parameters) {
    if (p.value) a.parameters[upper(p.name)] = *p.value;
  }
  ChangeState change;
  CommandLineFields command;
  circuit_check({r.circuit, r.working, change, command, r.config}, EditMode::FileRead);
  prepare_values(a);
  for (const ImportedNode& n : in.nodes) a.nodes[upper(n.name)] = n.number;
  a.nodes["GND"] = 0;
  if (in.ac) {
    a.sweep = in.ac->variation + " " + std::to_string(in.ac->points) + " " +
              number_text(in.ac->start) + " " + number_text(in.ac->stop);
  }
  std::string node = in.output_nodes.empty() ? "" : in.output_nodes.front();
  for (const ImportedNode& n : in.nodes) {
    if (node.empty() && n.number == r.circuit.solution_node) node = n.name;
  }
  a.default_probe = "v(" + upper(node) + ")";
  return "";
}

std::string load_netlist(const std::string& path, const std::set<std::string>& keep,
                         AcCircuit& a) {
  auto source = std::make_shared<NetlistSource>();
  if (std::string problem = read_input_file(path, source->text); !problem.empty()) {
    return path + ": " + problem;
  }
  source->path = path;
  source->keep = keep;
  a.source = source;
  return import_into(*source, {}, a);
}

}  // namespace

void prepare_values(AcCircuit& a) {
  const CircuitRecord& c = a.records->circuit;
  for (int j = 1; j <= c.branch_count; ++j) {
    const Branch& b = c.branch(j);
    if (b.value1 == 0.0f && b.value2 == 0.0f) continue;
    prepare_working_values(c, a.values, j, a.records->working);
  }
}

std::string reload_ac_netlist(const std::map<std::string, double>& overrides, AcCircuit& out) {
  AcCircuit again;
  again.source = out.source;
  if (std::string problem = import_into(*out.source, overrides, again); !problem.empty()) {
    return problem;
  }
  out = std::move(again);
  return "";
}

int working_node(const CircuitRecord& c, int k) {
  const int last = c.max_node;
  const int solved = c.solution_node >= 1 && c.solution_node <= last ? c.solution_node : last;
  if (k == solved) return last;
  if (k == last) return solved;
  return k;
}

std::string load_ac_circuit(const std::string& path, const std::set<std::string>& keep,
                            AcCircuit& out) {
  if (kind_of_file(path) == CirqFileKind::Circuit) return load_cqi(path, out);
  if (kind_of_file(path) == CirqFileKind::Solution) {
    return path + ": a solution file (.CQA) holds no circuit to solve";
  }
  return load_netlist(path, keep, out);
}
