// What the cirqtool tests share: a temporary folder, in-process runs of the tool, runs of other
// programs, and CIRQ's own solution of a circuit file.
#ifndef CIRQ_TESTS_SUPPORT_TOOL_TEST_SUPPORT_H
#define CIRQ_TESTS_SUPPORT_TOOL_TEST_SUPPORT_H

#include <memory>
#include <string>
#include <vector>

#include "files/solution_file.h"
#include "session/session_record.h"

// A fresh folder under /tmp, removed with everything in it at the end.
class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  std::string path(const std::string& name) const { return dir + "/" + name; }
  std::string dir;
};

std::string read_file(const std::string& path);
void write_file(const std::string& path, const std::string& content);

struct ToolRun {
  int status = -1;
  std::string out;
  std::string err;
};
// cirqtool in-process with these arguments.
ToolRun run_tool(const std::vector<std::string>& args);

// The value of the attribute name="..." in the SVG tag that starts at or before from and ends
// at the next '>'; empty when the tag has no such attribute.
std::string tag_attribute(const std::string& svg, std::size_t from, const std::string& name);

// Whether a program of that name is on the PATH.
bool program_available(const std::string& name);
// Runs a shell command line; its standard output and error, and its exit status.
std::string run_command(const std::string& command, int& status);

// Gives the members of each macromodel their group's name, as the editor stores them.
void name_members_after_groups(CircuitRecord& c);
// An RC low-pass, 1 mA into R in parallel with 159.155 nF (a 1 kHz corner for 1 kOhm), solved
// by CIRQ from 10 Hz to 100 kHz in 41 points.
std::unique_ptr<SessionRecord> solved_low_pass(float r = 1000.0f);

// The circuit file's content read as rea reads it, then solved by CIRQ over the sweep typed
// as for fre ("10,100k,-41"), at the node rea chooses or (node > 0) at that node, as nod sets
// it. False with the analysis error added as a test failure.
bool solve_as_cirq(const std::string& circuit_file, const std::string& limits, SessionRecord& s, int node = 0);
// One of the example circuits (examples/NAME.CQI) solved by CIRQ over the sweep typed as for
// fre, as bri reads its solution back.
SolutionImage example_solution(const std::string& name, const std::string& limits);
// The solution file sav writes of a solved session, and the image bri reads back from it.
std::string saved_solution_file(const SessionRecord& s);
SolutionImage saved_solution(const SessionRecord& s);

#endif  // CIRQ_TESTS_SUPPORT_TOOL_TEST_SUPPORT_H
