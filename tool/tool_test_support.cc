// Test support for cirqtool.
#include "tool/tool_test_support.h"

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
#include "tool/cirqtool.h"

// Gives the tests a scratch folder, whole-file reading and writing, and two ways to run things:
// cirqtool inside the test process, or a shell command through a pipe. solve_as_cirq fills a
// session from circuit text, and saved_solution writes such a session as a solution file and
// parses it back, so a test sees the values a reader of the file would.
TempFolder::TempFolder() {
  // A writable array, since mkdtemp puts the unique name over the six X's in place.
  char pattern[] = "/tmp/cirqtool_test_XXXXXX";
  if (mkdtemp(pattern) == nullptr) ADD_FAILURE() << "no temporary folder";
  dir = pattern;
}

TempFolder::~TempFolder() {
  // The error_code overload reports failure without throwing, which in a destructor would end the
  // test program.
  std::error_code ignored;
  std::filesystem::remove_all(dir, ignored);
}

// A file that cannot be opened reads as an empty string.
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

bool program_available(const std::string& name) {
  int status = 0;
  run_command("command -v " + name, status);
  return status == 0;
}

std::string run_command(const std::string& command, int& status) {
  std::string output;
  // The redirection binds to the last command only: in "a; b" the errors of a are not captured.
  FILE* pipe = popen((command + " 2>&1").c_str(), "r");
  if (pipe == nullptr) {
    status = -1;
    return output;
  }
  std::array<char, 4096> buffer;
  std::size_t n = 0;
  while ((n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0) output.append(buffer.data(), n);
  const int raw = pclose(pipe);
  // An exit with 3 gives 3; a shell ended by a signal gives -1, as a failed popen does.
  status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  return output;
}

bool solve_as_cirq(const std::string& circuit_file, const std::string& limits, SessionRecord& s) {
  // Parsed into a copy, so a refused file leaves the session's circuit as it was.
  CircuitRecord read = s.circuit;
  if (const auto error = parse_circuit_file(circuit_file, read)) {
    ADD_FAILURE() << "circuit file refused, line " << error->line << ": " << error->reason;
    return false;
  }
  s.circuit = read;
  ScriptedConsole sc;
  FakePlatform platform;
  circuit_check(s, sc.con, platform, EditMode::FileRead);
  // The limits reach enter_sweep only through the session, so they are set before the call.
  s.argumentText = FixedText<48>(limits);
  enter_sweep(s, sc.con, true);
  if (!solve_sweep(s, sc.con)) {
    ADD_FAILURE() << "CIRQ could not solve the circuit";
    return false;
  }
  return true;
}

// The fixed time keeps the output repeatable; the plot tests expect it in the legend as "09:05 3
// Mar 1994".
std::string saved_solution_file(const SessionRecord& s) {
  TimeStamp stamp;
  stamp.hour = 9;
  stamp.minute = 5;
  stamp.day = 3;
  stamp.month = 3;
  stamp.year = 1994;
  return format_solution_file(s, stamp);
}

SolutionImage saved_solution(const SessionRecord& s) {
  SolutionImage image;
  LayoutError error;
  EXPECT_EQ(parse_solution_file(saved_solution_file(s), image, error), SolutionFileContent::Solution)
      << error.reason;
  return image;
}
