// The import command.
#include "tool/import/import_command.h"

#include <cctype>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <optional>
#include <ostream>

#include "common/atomic_file.h"
#include "common/printable_text.h"
#include "common/system_file_system.h"
#include "files/circuit_file.h"
#include "tool/import/netlist_import.h"
#include "tool/import/spice_number.h"
#include "tool/input_file.h"

// The header declares these constants extern, and including it here is what gives them external
// linkage; a const at namespace scope would otherwise be private to this file and the other users
// would not link.
const char* const IMPORT_USAGE = "NETLIST.cir [-o NAME.CQI] [--keep NODE ...]";

const char* const IMPORT_HELP =
    "Reads a SPICE netlist as ngspice reads it for an AC analysis and writes it as a new CIRQ\n"
    "circuit file: R, L, C (m=, ac=, tc1/tc2 at .temp), K (coupled inductors, as CIRQ's\n"
    "transformer), I and V with dc and ac parts (portnum/z0 in series), E, F, G and H;\n"
    ".param and {expressions}, .subckt and X (flattened: X1.R3, X1.n2), .include and .lib.\n"
    "Every node is kept; pairs of R with L or C are folded only where the circuit would not\n"
    "fit CIRQ (56 nodes, 200 branches), never through a node an output card or --keep names.\n"
    "Node names 1 to 56 keep their numbers, other names take free numbers (all are listed);\n"
    "ground is 0 or gnd. Analysis and output cards, transient parts and what an AC analysis\n"
    "does not use are skipped with a note; models and other devices are refused with their\n"
    "line, and nothing is written then. The node the first output card names is given with\n"
    "the command that solves it in CIRQ.\n"
    "  -o NAME.CQI   the circuit file (default: the netlist's stem upper-cased and cut to 8\n"
    "                characters, with .CQI, beside it; the last part of NAME is upper-cased);\n"
    "                an existing file is never replaced; - writes to standard output\n"
    "  --keep NODE   a node never folded away; may be given more than once\n";

// The stem is cut to 8 before its characters are cleaned. 3-way.cir in dir gives 3-way, then
// 3_WAY, then C3_WAY, so the result is dir/C3_WAY.CQI.
std::string default_import_name(const std::string& netlist) {
  const std::filesystem::path path(netlist);
  std::string stem = path.stem().string().substr(0, 8);
  for (char& c : stem) {
    // The casts to unsigned char matter: toupper and isalnum are undefined for negative values,
    // which bytes above 127 would give where char is signed.
    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') c = '_';
  }
  // The name must begin with a letter. The C in front can push it past 8 characters, hence the
  // second cut: 12345678 becomes C1234567. An empty stem becomes C.
  if (stem.empty() || !std::isalpha(static_cast<unsigned char>(stem[0])))
    stem = ("C" + stem).substr(0, 8);
  return (path.parent_path() / (stem + ".CQI")).string();
}

namespace {

// The .CQI's text, stamped now, and checked as CIRQ will read it back: the import never
// writes a file that its reader refuses.
std::optional<std::string> circuit_file_text(CircuitRecord c, std::ostream& err) {
  const std::time_t now = std::time(nullptr);
  const std::tm* t = std::localtime(&now);
  // tm_mon counts from 0 and tm_year from 1900, so March arrives as 2 and is stored as 3. The
  // record was taken by value: the stamp goes on this copy and the caller's circuit stays as it
  // was.
  c.circuit_stamp =
      TimeStamp{static_cast<std::int16_t>(t->tm_hour), static_cast<std::int16_t>(t->tm_min),
                static_cast<std::int16_t>(t->tm_mday), static_cast<std::int16_t>(t->tm_mon + 1),
                static_cast<std::int16_t>(t->tm_year + 1900)};
  std::string content = format_circuit_file(c);
  CircuitRecord check;
  // The parser returns its complaint, or nothing when it accepts the text. The record it fills is
  // thrown away.
  if (const auto bad = parse_circuit_file(content, check)) {
    err << "cirqtool import: the circuit came out unreadable (line " << bad->line << ": "
        << bad->reason << "); nothing written\n";
    return std::nullopt;
  }
  return content;
}

// The name -o gives, its last part upper-cased as CIRQ names its files (rea imfb reads
// IMFB.CQI), with .CQI where it has no extension.
std::string output_name(const std::string& given) {
  const std::size_t slash = given.find_last_of('/');
  const std::size_t from = slash == std::string::npos ? 0 : slash + 1;
  std::string name = given;
  for (std::size_t i = from; i < name.size(); ++i) {
    name[i] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[i])));
  }
  // The search for a dot starts after the last slash, so a dot in a folder's name does not count:
  // run.1/amp becomes run.1/AMP.CQI, while run.1/amp.v2 becomes run.1/AMP.V2 and gets no .CQI.
  if (name.find('.', from) == std::string::npos) name += ".CQI";
  return name;
}

// "nodes: 0=0 in=1 out=2", wrapped at 78 columns.
std::string node_list(const NetlistImport& result) {
  std::string text = "nodes:";
  // Both the word nodes: and the indent of a continued line are 6 wide, so the count restarts at 6
  // after a break.
  int column = 6;
  for (const ImportedNode& n : result.nodes) {
    const std::string item = " " + escaped_text(n.name) + "=" + std::to_string(n.number);
    // The item carries its leading space. One that ends exactly at column 78 stays on the line;
    // one longer than 72 overflows even on a line of its own.
    if (column + item.size() > 78) {
      text += "\n      ";
      column = 6;
    }
    text += item;
    column += static_cast<int>(item.size());
  }
  return text + "\n";
}

}  // namespace

// The caller must have made sure that there is at least one file argument, as front() is taken
// unchecked. Reading, importing and checking come before the output is touched, so a refusal at
// any of these steps leaves nothing behind.
int import_command(const ParsedArguments& arguments, std::ostream& out, std::ostream& err) {
  const std::string& netlist = arguments.files.front();
  std::string text;
  if (const std::string problem = read_input_file(netlist, text); !problem.empty()) {
    err << "cirqtool import: " << netlist << ": " << problem << "\n";
    return EXIT_PROBLEM;
  }
  ImportOptions options;
  options.keep_nodes = arguments.values("--keep");
  const NetlistImport result = import_netlist(text, netlist, options);
  if (const auto& refused = result.refusal) {
    err << (refused->file.empty() ? netlist : refused->file);
    if (refused->line > 0) err << ":" << refused->line;
    err << ": " << refused->reason << "; nothing written\n";
    return EXIT_PROBLEM;
  }
  for (const std::string& n : result.notes) err << netlist << ": note: " << n << "\n";
  for (const std::string& w : result.warnings) err << netlist << ": warning: " << w << "\n";
  const auto content = circuit_file_text(result.circuit, err);
  if (!content) return EXIT_PROBLEM;

  const std::string* given = arguments.value("-o");
  // The pointer is null when -o was not given, so it is tested before it is read.
  const bool to_standard_output = given != nullptr && *given == "-";
  const std::string output = given == nullptr     ? default_import_name(netlist)
                             : to_standard_output ? "-"
                                                  : output_name(*given);
  if (to_standard_output) {
    out << *content;
  } else {
    SystemFileSystem files;
    const int e = write_whole_file(files, output, *content, true);
    // An existing file gets its own message because another name solves it; other errors are shown
    // as the system words them.
    if (e == EEXIST) {
      err << "cirqtool import: " << output << " exists already; name another with -o\n";
      return EXIT_PROBLEM;
    }
    if (e != 0) {
      err << "cirqtool import: cannot write " << output << ": " << std::strerror(e) << "\n";
      return EXIT_PROBLEM;
    }
  }
  // With the circuit on standard output, the summary goes with the messages.
  std::ostream& summary = to_standard_output ? err : out;
  // The count is of branches, not of netlist elements: a port adds one and a fold removes one.
  summary << escaped_text(netlist + ": " + std::to_string(result.circuit.branch_count) +
                          " branches written to " +
                          (to_standard_output ? std::string("standard output") : output))
          << "\n"
          << node_list(result);
  // Only the first output node gets the hint, and it goes to err even when the summary goes to
  // out.
  if (!result.output_nodes.empty()) {
    const std::string& node = result.output_nodes.front();
    const std::string number = std::to_string(result.node_number(node));
    err << "output node " << node << " is node " << number << ": type nod " << number
        << " after rea\n";
  }
  return EXIT_DONE;
}
