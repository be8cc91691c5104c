// Loading a circuit for cirqtool ac: CIRQ's reader and check pass, or the import in memory.
#include "tool/ac/ac_circuit.h"

#include <cctype>
#include <cstdlib>
#include <sstream>

#include "analysis/branch_admittance.h"
#include "circuit/circuit_check.h"
#include "common/console.h"
#include "common/platform.h"
#include "common/system_file_system.h"
#include "tool/cirq_files.h"
#include "tool/import/netlist_import.h"
#include "tool/input_file.h"

namespace {

std::string upper(std::string text) {
  for (char& ch : text) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  return text;
}

std::string trim(const std::string& text) {
  const std::size_t a = text.find_first_not_of(" \t\r");
  if (a == std::string::npos) return "";
  return text.substr(a, text.find_last_not_of(" \t\r") - a + 1);
}

// The check pass keeps the stamp it read: the clock is never asked.
class NoMachine : public Platform {
 public:
  DateTime now() override { return {}; }
  void run_command(const std::string&) override {}
  void run_nested_shell() override {}
  FileSystem& files() override { return files_; }

 private:
  SystemFileSystem files_;
};

void check_silently(SessionRecord& s) {
  std::istringstream no_input;
  std::ostringstream no_screen;
  Console silent(no_input, no_screen, false);
  NoMachine machine;
  circuit_check(s, silent, machine, EditMode::FileRead);
}

// The working values again from the 64-bit values, for every branch the check pass prepared.
void prepare_64_bit(AcCircuit& a) {
  const CircuitRecord& c = a.session->circuit;
  for (int j = 1; j <= c.branch_count; ++j) {
    const Branch& b = c.branch(j);
    if (b.value1 == 0.0f && b.value2 == 0.0f) continue;
    prepare_working_values(c, a.values, j, a.session->working);
  }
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
  a.session = tool_session();
  if (std::string problem = load_circuit(path, *a.session); !problem.empty()) return problem;
  std::string content;
  read_input_file(path, content);
  const CircuitRecord& c = a.session->circuit;
  values_from_text(content, c, a.values);
  prepare_64_bit(a);
  for (int k = 0; k <= c.max_node; ++k) a.nodes[std::to_string(k)] = k;
  for (int j = 1; j <= c.branch_count; ++j) {
    const std::string name = trim(std::string(c.branch(j).nomenclature.view()));
    if (!name.empty() && a.elements.count(name) == 0) a.elements[name] = {j, false};
  }
  a.default_probe = "v(" + std::to_string(c.solution_node) + ")";
  return "";
}

// The first card of the netlist that begins with word (".ac", ".print"), without the word.
std::string card(const std::string& text, const std::string& word) {
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    const std::string t = trim(line);
    if (t.size() > word.size() && upper(t.substr(0, word.size())) == upper(word) &&
        (t[word.size()] == ' ' || t[word.size()] == '\t')) {
      return trim(t.substr(word.size()));
    }
  }
  return "";
}

// The node of the first v(...) of the first output card.
std::string first_output_node(const std::string& text) {
  for (const char* word : {".print", ".plot", ".probe"}) {
    const std::string rest = card(text, word);
    const std::size_t v = upper(rest).find("V(");
    if (v == std::string::npos) continue;
    const std::size_t end = rest.find_first_of(",)", v);
    if (end == std::string::npos) continue;
    return trim(rest.substr(v + 2, end - v - 2));
  }
  return "";
}

std::string load_netlist(const std::string& path, const std::set<std::string>& keep, AcCircuit& a) {
  std::string text;
  if (std::string problem = read_input_file(path, text); !problem.empty()) return problem;
  std::set<std::string> kept;  // nodes lower case, elements upper case, as the import names them
  for (const std::string& k : keep) {
    kept.insert(k);
    std::string low = k;
    for (char& ch : low) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    kept.insert(low);
  }
  // The default probe's node too.
  kept.insert(first_output_node(text));
  NetlistImport in;
  if (const auto e = import_netlist(text, in, kept)) {
    return (e->line > 0 ? "line " + std::to_string(e->line) + ": " : "") + e->reason;
  }
  a.netlist = true;
  a.session = tool_session();
  SessionRecord& s = *a.session;
  s.circuit = in.circuit;
  for (int j = 1; j <= s.circuit.branch_count; ++j) {
    const ImportedBranch& o = in.origins[static_cast<std::size_t>(j - 1)];
    a.values.value1[j] = o.value1;
    a.values.value2[j] = o.value2;
    if (!o.element.empty()) a.elements[upper(o.element)] = {j, o.turned};
    for (const std::string& m : o.merged) a.elements[upper(m)] = {j, o.turned};
  }
  check_silently(s);
  prepare_64_bit(a);
  for (const auto& [name, number] : in.nodes) a.nodes[upper(name)] = number;
  a.nodes["GND"] = 0;
  a.sweep = card(text, ".ac");
  std::string node = first_output_node(text);
  for (const auto& [name, number] : in.nodes) {
    if (node.empty() && number == s.circuit.solution_node) node = name;
  }
  a.default_probe = "v(" + upper(node) + ")";
  return "";
}

}  // namespace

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
    return "a solution file (.CQA) holds no circuit to solve";
  }
  return load_netlist(path, keep, out);
}
