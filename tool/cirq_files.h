// CIRQ's circuit and solution files read for the companion tool, through CIRQ's own readers and
// records alone (no session, no console), with CIRQ's built-in configuration (no CIRQ.CFG).
#ifndef CIRQ_TOOL_CIRQ_FILES_H
#define CIRQ_TOOL_CIRQ_FILES_H

#include <memory>
#include <string>

#include "circuit/circuit_record.h"
#include "circuit/working_data.h"
#include "common/config_image.h"
#include "files/solution_file.h"

enum class CirqFileKind { Circuit, Solution, Unknown };

// By the extension, in any case: .CQI circuit, .CQA solution.
CirqFileKind kind_of_file(const std::string& path);
// The file name without folder and extension ("FILTER1" of "data/FILTER1.CQA").
std::string file_stem(const std::string& path);

// What the tool keeps of a circuit file: CIRQ's records, with the configuration CIRQCFG writes
// by default.
struct ToolRecords {
  ConfigData config;
  CircuitRecord circuit;
  WorkingData working;
};
std::unique_ptr<ToolRecords> tool_session();

// Each returns an empty text on success, otherwise the problem as one line without the file's
// name: "cannot be read: No such file or directory", "line 3: the plus node ...".
//
// A circuit: read by CIRQ's file reader into s.circuit as rea takes it (named after the file)
// and put through the check pass, whose report is not written, so that dependent references
// are resolved, what cannot be solved is opened, the node of solution is the highest node and
// the working values are prepared. Both readers read at most what rea and bri read.
std::string load_circuit(const std::string& path, ToolRecords& s);
// A solution as bri accepts it; a waveform solution is refused as bri refuses it.
std::string load_solution(const std::string& path, SolutionImage& image);
// Whichever of the two the extension names; an unknown extension is a problem too. A sound file
// that still deserves a word (a stale solution) gives it in warning, when given.
std::string check_file(const std::string& path, std::string* warning = nullptr);

// What is said of a solution whose arrays were not solved for its sweep (its flags are set): the
// frequencies are the new sweep's, the voltages those of the last solve.
constexpr const char* STALE_SOLUTION =
    "the solution does not belong to its sweep: the circuit or the sweep was set after the last solve";

#endif  // CIRQ_TOOL_CIRQ_FILES_H
