// Probe texts: v(N), v(A,B), v(..)/v(..), i(NAME), z(N), zin(NAME).
#include "tool/ac/ac_probes.h"

#include <cctype>

#include "circuit/circuit_record.h"

// Turns the text of a probe into a Probe resolved against a circuit. parse_probe strips blanks and
// upper-cases the text, tries one form after another, and leaves node names to node_of and element
// names to find_element. Each helper that can refuse returns the reason as text, empty on success,
// and the callers pass it on unchanged. A refusal can leave the Probe partly filled, so its fields
// count only after an empty return.
const char* const MEMBER_LABELS =
    "transformer K: .L1 .L2 (windings) .F1 .F2 (coupling sources); line T: .SHUNT1 .SERIES\n"
    ".SHUNT2; transistor Q: .RPI .CPI .GM .RO; op-amp U: .RP .RN .RO .G1 .G2";

namespace {

// The row is the type code's kind less one and the column is the member's offset from the
// macromodel's first branch, so the order of both matters. A nullptr ends a row's names.
const char* const MEMBERS[][6] = {
    {"L1", "L2", "F1", "F2", nullptr, nullptr},                 // transformer
    {"SHUNT1", "SERIES", "SHUNT2", nullptr, nullptr, nullptr},  // line
    {"RPI", "CPI", "GM", "RO", nullptr, nullptr},               // transistor
    {"RP", "RN", "RO", "G1", "G2", nullptr},                    // op-amp
};

// The text inside name( ... ), or false.
bool inside(const std::string& t, const std::string& name, std::string& content) {
  // The length test comes first: back() needs a text that is not empty.
  if (t.size() < name.size() + 2 || t.compare(0, name.size() + 1, name + "(") != 0 ||
      t.back() != ')') {
    return false;
  }
  // ZIN(V1) has 7 characters and a name of 3, so the 2 characters from position 4 are taken: V1.
  content = t.substr(name.size() + 1, t.size() - name.size() - 2);
  // V(5)/V(1) also starts with V( and ends with a parenthesis; its content 5)/V(1 is refused here.
  return content.find_first_of("()") == std::string::npos;
}

std::string node_of(const std::string& name, const AcCircuit& c, int& node) {
  const auto found = c.nodes.find(name);
  if (found == c.nodes.end()) return "no node " + name + " in the circuit";
  node = found->second;
  return "";
}

// v(N) or v(A,B) into a and b.
std::string voltage(const std::string& t, const AcCircuit& c, int& a, int& b) {
  std::string content;
  if (!inside(t, "V", content)) return "not a probe: " + t;
  const std::size_t comma = content.find(',');
  // A single node is read against node 0.
  b = 0;
  if (comma == std::string::npos) return node_of(content, c, a);
  if (std::string e = node_of(content.substr(0, comma), c, a); !e.empty()) return e;
  return node_of(content.substr(comma + 1), c, b);
}

}  // namespace

std::string find_element(const std::string& name, const AcCircuit& c, Probe& p) {
  // A netlist's names hold points of their own (X1.R3): the whole name first, else a member
  // after the last point (Q1.RPI, X1.Q1.RPI).
  const std::size_t dot = c.elements.count(name) > 0 ? std::string::npos : name.rfind('.');
  // For Q1.RPI, dot is 2 and Q1 is looked up; with dot at npos, substr gives the whole name.
  const auto found = c.elements.find(name.substr(0, dot));
  if (found == c.elements.end()) return "no element " + name + " in the circuit";
  // For a macromodel this is its first branch, to which the member's offset is added below.
  p.branch = found->second.branch;
  p.turned = found->second.turned;
  p.part = found->second.part;
  const SplitCode sc = split_type_code(c.records->circuit.branch(p.branch).type_code);
  if (dot == std::string::npos) {
    if (sc.kind != 0) return name + " is a macromodel: name a member (" + MEMBER_LABELS + ")";
    return "";
  }
  if (sc.kind == 0) return name.substr(0, dot) + " has no members";
  const std::string label = name.substr(dot + 1);
  for (int m = 0; m < 6 && MEMBERS[sc.kind - 1][m] != nullptr; ++m) {
    if (label == MEMBERS[sc.kind - 1][m]) {
      // Q1.GM finds GM at m = 2, so the probe reads the third branch of Q1.
      p.branch += m;
      return "";
    }
  }
  return "no member " + label + " of " + name.substr(0, dot);
}

std::string parse_probe(const std::string& typed, const AcCircuit& c, Probe& p) {
  std::string t;
  for (const char ch : typed) {
    // toupper is defined only for unsigned char values and EOF, so a byte above 127 is cast before
    // the call.
    if (ch != ' ' && ch != '\t')
      t += static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  }
  // Clears whatever an earlier probe left, so fields that a form does not set keep their defaults.
  p = Probe{};
  p.text = t;
  // The column names keep the lower-case function names of the headers.
  std::string content;
  if (inside(t, "ZIN", content)) {
    p.kind = ProbeKind::SourceImpedance;
    p.text = "zin(" + content + ")";
    if (std::string e = find_element(content, c, p); !e.empty()) return e;
    // The name may be any element or member, so the branch's own type decides whether it is a
    // source.
    const int base = split_type_code(c.records->circuit.branch(p.branch).type_code).base;
    if (base != AcCurrentSource && base != DcCurrentSource && base != AcVoltageSource &&
        base != DcVoltageSource) {
      return content + " is not an independent source";
    }
    return "";
  }
  if (inside(t, "Z", content)) {
    p.kind = ProbeKind::Impedance;
    p.text = "z(" + content + ")";
    return node_of(content, c, p.a);
  }
  if (inside(t, "I", content)) {
    p.kind = ProbeKind::Current;
    p.text = "i(" + content + ")";
    return find_element(content, c, p);
  }
  // slash is the place of the closing parenthesis: in V(5)/V(1) it is 3, so num ends after it and
  // den starts at 5.
  const std::size_t slash = t.find(")/");
  if (slash != std::string::npos) {
    p.kind = ProbeKind::Ratio;
    const std::string num = t.substr(0, slash + 1);
    const std::string den = t.substr(slash + 2);
    if (std::string e = voltage(num, c, p.a, p.b); !e.empty()) return e;
    if (std::string e = voltage(den, c, p.c, p.d); !e.empty()) return e;
    p.text = "v" + num.substr(1) + "/v" + den.substr(1);
    return "";
  }
  p.kind = ProbeKind::Voltage;
  if (std::string e = voltage(t, c, p.a, p.b); !e.empty()) return e;
  // voltage accepted the text, so its first character is the V replaced here.
  p.text = "v" + t.substr(1);
  return "";
}
