// The import command.
#include "tool/import/import_command.h"

#include <cctype>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <ostream>

#include "common/atomic_file.h"
#include "common/printable_text.h"
#include "common/system_file_system.h"
#include "files/circuit_file.h"
#include "tool/import/netlist_import.h"
#include "tool/input_file.h"

const char* const IMPORT_USAGE = "NETLIST.cir [-o NAME.CQI]";

const char* const IMPORT_HELP =
    "Reads a SPICE netlist and writes it as a new CIRQ circuit file: R, L, C, K (coupled\n"
    "inductors, as CIRQ's transformer), I and V with dc and ac parts, E, F, G and H.\n"
    "A resistor in series with an L or C through a node nothing else touches becomes a\n"
    "series pair, one in parallel a parallel pair. Node names 1 to 56 keep their numbers,\n"
    "other names take free numbers (the numbers are listed); ground is 0 or gnd. Analysis\n"
    "and output cards are skipped with a note; models, subcircuits and transient sources\n"
    "are refused with their line, and nothing is written then.\n"
    "  -o NAME.CQI   the circuit file (default: the netlist's stem upper-cased and cut to 8\n"
    "                characters, with .CQI, beside it); an existing file is never replaced\n";

std::string default_import_name(const std::string& netlist) {
  const std::filesystem::path path(netlist);
  std::string stem = path.stem().string().substr(0, 8);
  for (char& c : stem) {
    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') c = '_';
  }
  if (stem.empty() || !std::isalpha(static_cast<unsigned char>(stem[0]))) stem = ("C" + stem).substr(0, 8);
  return (path.parent_path() / (stem + ".CQI")).string();
}

int import_command(const ParsedArguments& arguments, std::ostream& out, std::ostream& err) {
  const std::string& netlist = arguments.files.front();
  std::string output = arguments.value("-o") != nullptr ? *arguments.value("-o") : std::string();
  std::string text;
  if (const std::string problem = read_input_file(netlist, text); !problem.empty()) {
    err << "cirqtool import: " << netlist << ": " << problem << "\n";
    return EXIT_PROBLEM;
  }
  NetlistImport result;
  if (const auto refused = import_netlist(text, result)) {
    err << netlist;
    if (refused->line > 0) err << ":" << refused->line;
    err << ": " << refused->reason << "; nothing written\n";
    return EXIT_PROBLEM;
  }
  for (const std::string& n : result.notes) err << netlist << ": note: " << n << "\n";
  for (const std::string& w : result.warnings) err << netlist << ": warning: " << w << "\n";

  const std::time_t now = std::time(nullptr);
  const std::tm* t = std::localtime(&now);
  CircuitRecord& c = result.circuit;
  c.circuit_stamp = TimeStamp{static_cast<std::int16_t>(t->tm_hour), static_cast<std::int16_t>(t->tm_min),
                              static_cast<std::int16_t>(t->tm_mday), static_cast<std::int16_t>(t->tm_mon + 1),
                              static_cast<std::int16_t>(t->tm_year + 1900)};
  const std::string content = format_circuit_file(c);
  // What CIRQ will read back: the import never writes a file that its reader refuses.
  CircuitRecord check;
  if (const auto bad = parse_circuit_file(content, check)) {
    err << "cirqtool import: the circuit came out unreadable (line " << bad->line << ": " << bad->reason
        << "); nothing written\n";
    return EXIT_PROBLEM;
  }
  if (output.empty()) output = default_import_name(netlist);
  SystemFileSystem files;
  const int e = write_whole_file(files, output, content, true);
  if (e == EEXIST) {
    err << "cirqtool import: " << output << " exists already; name another with -o\n";
    return EXIT_PROBLEM;
  }
  if (e != 0) {
    err << "cirqtool import: cannot write " << output << ": " << std::strerror(e) << "\n";
    return EXIT_PROBLEM;
  }
  out << escaped_text(netlist + ": " + std::to_string(c.branch_count) + " branches written to " + output) << "\n";
  out << "nodes:";
  int column = 6;
  for (const auto& [name, number] : result.nodes) {
    const std::string item = " " + escaped_text(name) + "=" + std::to_string(number);
    if (column + item.size() > 78) {
      out << "\n      ";
      column = 6;
    }
    out << item;
    column += static_cast<int>(item.size());
  }
  out << "\n";
  return EXIT_DONE;
}
