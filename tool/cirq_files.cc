// Reading CIRQ's files for the tool.
#include "tool/cirq_files.h"

#include <algorithm>
#include <cctype>

#include "common/config_image.h"
#include "config_tool/config_writer.h"
#include "common/system_file_system.h"
#include "files/circuit_file.h"
#include "files/file_dialogue.h"
#include "files/file_reading.h"
#include "tool/input_file.h"

namespace {

// Sorts files by extension and loads a circuit or a solution into the tool's records, handing back
// any problem as text. A circuit needs the records from tool_session first, because its reader
// takes the configuration held there. The loaders read into a local result and copy it out only
// once bytes and layout have passed, so a refused file leaves the caller's records as they were.
// check_file runs the same loaders and throws the records away.
std::string extension_of(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  const std::size_t dot = path.find_last_of('.');
  // A dot before the last slash belongs to a folder: "data.old/FILTER" has no extension.
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return "";
  std::string ext = path.substr(dot);
  for (char& ch : ext) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  return ext;
}

std::string at_line(const LayoutError& e) { return "line " + std::to_string(e.line) + ": " + e.reason; }

}  // namespace

CirqFileKind kind_of_file(const std::string& path) {
  const std::string ext = extension_of(path);
  if (ext == ".CQI") return CirqFileKind::Circuit;
  if (ext == ".CQA") return CirqFileKind::Solution;
  return CirqFileKind::Unknown;
}

std::string file_stem(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  const std::size_t dot = name.find_last_of('.');
  // Only the last extension goes, so "A.B.CQA" gives "A.B"; a name whose only dot comes first,
  // such as ".CQA", stays whole.
  if (dot != std::string::npos && dot > 0) name.resize(dot);
  return name;
}

std::unique_ptr<ToolRecords> tool_session() {
  auto s = std::make_unique<ToolRecords>();
  const ConfigFileBytes file = build_config_file(true);
  load_config(std::vector<std::uint8_t>(file.begin(), file.end()), s->config);
  // Holds only until load_circuit, which replaces the whole circuit record.
  s->circuit.solution_node = 1;
  return s;
}

std::string load_circuit(const std::string& path, ToolRecords& s) {
  SystemFileSystem files;
  const auto read = std::make_unique<CircuitReading>(read_circuit_records(files, path, s.config));
  // A read failure is reported first, ahead of what the layout says.
  if (!read->bytes.read()) return input_file_problem(read->bytes.error, read->bytes.too_large, FILE_READ_LIMIT);
  if (read->layout) return at_line(*read->layout);
  s.circuit = read->circuit;
  s.working = read->working;
  // Must follow the copy above, which would overwrite the name.
  s.circuit.circuit_name = typed_nomenclature(file_stem(path));
  return "";
}

std::string load_solution(const std::string& path, SolutionImage& image) {
  SystemFileSystem files;
  const auto read = std::make_unique<SolutionReading>(read_solution_records(files, path));
  if (!read->bytes.read()) return input_file_problem(read->bytes.error, read->bytes.too_large, FILE_READ_LIMIT);
  switch (read->content) {
    case SolutionFileContent::Waveform:
      return "line 1: a waveform solution of the separate waveform program, which CIRQ does not display";
    case SolutionFileContent::Malformed:
      return at_line(read->layout);
    case SolutionFileContent::Solution:
      break;
  }
  // Reached only for SolutionFileContent::Solution; the other cases return before image is
  // touched.
  image = read->image;
  return "";
}

std::string check_file(const std::string& path, std::string* warning) {
  switch (kind_of_file(path)) {
    case CirqFileKind::Circuit: {
      const auto s = tool_session();
      return load_circuit(path, *s);
    }
    case CirqFileKind::Solution: {
      const auto image = std::make_unique<SolutionImage>();
      std::string problem = load_solution(path, *image);
      // The problem is tested first because image is filled only on success. A stale solution is
      // still no problem: the returned text stays empty.
      if (problem.empty() && warning != nullptr && solution_is_stale(*image))
        *warning = STALE_SOLUTION;
      return problem;
    }
    case CirqFileKind::Unknown:
      break;
  }
  return "neither a circuit file (.CQI) nor a solution file (.CQA)";
}
