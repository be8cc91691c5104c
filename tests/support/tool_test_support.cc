// Test support for cirqtool.
#include "tests/support/tool_test_support.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "analysis/frequency_sweep.h"
#include "analysis/nodal_solver.h"
#include "circuit/circuit_check.h"
#include "files/circuit_file.h"
#include "tests/session_fixture.h"
#include "tests/support/test_circuit.h"
#include "tool/cirqtool.h"

// Gives the tool tests their surroundings: temporary folders, file access, captured runs of
// cirqtool and of shell commands, and circuits solved in memory. solve_as_cirq is the centre of
// the solving helpers: it takes circuit text through the parser, the check pass, the sweep entry
// and the solver, in that order. The solution helpers then format the solved session as file text
// and parse that text back into an image.
TempFolder::TempFolder() {
  char pattern[] = "/tmp/cirqtool_test_XXXXXX";
  if (mkdtemp(pattern) == nullptr) ADD_FAILURE() << "no temporary folder";
  dir = pattern;
}

TempFolder::~TempFolder() {
  std::error_code ignored;
  // The error_code overload reports a failed removal through its argument, so no filesystem error
  // is thrown out of the destructor.
  std::filesystem::remove_all(dir, ignored);
}

std::string read_file(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

void write_file(const std::string& path, const std::string& content) {
  std::ofstream file(path, std::ios::binary);
  file << content;
}

ToolRun run_tool(const std::vector<std::string>& args) {
  std::ostringstream out;
  std::ostringstream err;
  ToolRun r;
  r.status = run_cirqtool(args, out, err);
  r.out = out.str();
  r.err = err.str();
  return r;
}

std::string tag_attribute(const std::string& svg, std::size_t from, const std::string& name) {
  const std::size_t start = svg.rfind('<', from);
  const std::size_t end = svg.find('>', from);
  if (start == std::string::npos || end == std::string::npos) return "";
  const std::string tag = svg.substr(start, end - start);
  // The leading space keeps a search for x from matching inside rx. In <text x="12" the match is
  // at 5, and 5 + 1 + 3 = 9 is the first character of the value; the 3 counts the space, the
  // equals sign and the quote.
  const std::size_t at = tag.find(" " + name + "=\"");
  if (at == std::string::npos) return "";
  const std::size_t value = at + name.size() + 3;
  return tag.substr(value, tag.find('"', value) - value);
}

bool program_available(const std::string& name) {
  int status = 0;
  run_command("command -v " + name, status);
  return status == 0;
}

std::string run_command(const std::string& command, int& status) {
  std::string output;
  FILE* pipe = popen((command + " 2>&1").c_str(), "r");
  if (pipe == nullptr) {
    status = -1;
    return output;
  }
  std::array<char, 4096> buffer;
  std::size_t n = 0;
  while ((n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0) output.append(buffer.data(), n);
  const int raw = pclose(pipe);
  // A command ended by a signal has no exit code and reads as -1, the same as a pipe that could
  // not be opened.
  status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  return output;
}

bool solve_as_cirq(const std::string& circuit_file, const std::string& limits, SessionRecord& s, int node) {
  // Parsing into a copy leaves the session's circuit as it was when the file is refused.
  CircuitRecord read = s.circuit;
  if (const auto error = parse_circuit_file(circuit_file, read)) {
    ADD_FAILURE() << "circuit file refused, line " << error->line << ": " << error->reason;
    return false;
  }
  s.circuit = read;
  ScriptedConsole sc;
  FakePlatform platform;
  check_after_edit(s, sc.con, platform, EditMode::FileRead);
  if (node > 0) {  // as nod sets it
    s.circuit.solution_node = static_cast<std::int16_t>(node);
    check_after_edit(s, sc.con, platform, EditMode::SolutionNode);
  }
  s.command.argumentText = FixedText<48>(limits);
  enter_sweep(s, sc.con, true);
  if (!solve_sweep(s, sc.con)) {
    ADD_FAILURE() << "CIRQ could not solve the circuit";
    return false;
  }
  return true;
}

void name_members_after_groups(CircuitRecord& c) {
  // The first member of a group must already carry the group's name, since the others copy it from
  // there.
  for (int j = 1; j <= c.branch_count; ++j) c.branch(j).nomenclature = c.branch(group_start(c, j)).nomenclature;
}

std::unique_ptr<SessionRecord> solved_low_pass(float r) {
  auto built = fresh_session();
  TestCircuit t(*built);
  t.add(AcCurrentSource, 1, 0, 1e-3f, 0.0f);
  t.add(Resistor, 1, 0, r);
  t.add(Capacitor, 1, 0, 159.155e-9f);
  auto s = fresh_session();
  // The circuit passes through its file text into a second session, so the values solved are those
  // the file format preserves.
  solve_as_cirq(format_circuit_file(built->circuit), "10,100k,-41", *s);
  return s;
}

std::string saved_solution_file(const SessionRecord& s) {
  // A fixed time stamp keeps the clock out of the file, so it adds no difference between two runs.
  TimeStamp stamp;
  stamp.hour = 9;
  stamp.minute = 5;
  stamp.day = 3;
  stamp.month = 3;
  stamp.year = 1994;
  return format_solution_file(const_cast<SessionRecord&>(s).file_records(), stamp);
}

SolutionImage saved_solution(const SessionRecord& s) {
  SolutionImage image;
  // EXPECT_EQ records a failure without stopping, so the image is returned even when the content
  // was not read as a solution.
  LayoutError error;
  EXPECT_EQ(parse_solution_file(saved_solution_file(s), image, error), SolutionFileContent::Solution)
      << error.reason;
  return image;
}

SolutionImage example_solution(const std::string& name, const std::string& limits) {
  auto s = fresh_session();
  // A failed solve is already recorded as a test failure inside solve_as_cirq, so its result is
  // not looked at here.
  solve_as_cirq(read_file(std::string(CIRQ_SOURCE_DIR) + "/examples/" + name + ".CQI"), limits, *s);
  return saved_solution(*s);
}
