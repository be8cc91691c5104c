// The session record: everything the commands share, one per run, allocated once and passed
// explicitly to every handler.
#ifndef CIRQ_SESSION_SESSION_RECORD_H
#define CIRQ_SESSION_SESSION_RECORD_H

#include <cstdint>

#include "analysis/frequency_sweep.h"
#include "analysis/solution_quantities.h"
#include "analysis/working_data.h"
#include "circuit/circuit_record.h"
#include "common/argument_fetch.h"
#include "common/config_image.h"
#include "common/console.h"
#include "common/fixed_text.h"
#include "common/time_stamp.h"

struct SessionRecord {
  ConfigData config;

  CircuitRecord circuit;
  WorkingData working;
  FrequencySweep sweep;
  Solution solution;
  DisplayArrays display;
  float zeroDbReference = 1.0f;

  // The command loop.
  FixedText<64> commandLine;
  FixedText<48> firstWord;
  FixedText<48> argumentText;
  std::int16_t commandIndex = 0;
  std::int16_t secondWordIndex = 0;
  bool secondWordPresent = false;
  Unit currentOutput = Unit::Screen;
  Unit selectedOutput = Unit::Screen;
  std::int16_t outputMode = 0;    // 1 table, 2 plot
  std::int16_t quantityCode = 0;  // 1 frequency response, 2 impedance, 3 spectrum, 4 time, 5 envelope
  std::int16_t circuitPending = -99;
  std::int16_t sweepPending = -99;
  // The solution arrays hold a solution brought back from a file, unchanged since: its
  // impedance arrays do not belong to it (the file carries none), so an impedance output
  // solves again first.
  bool solutionBroughtBack = false;
  EditMode editMode = EditMode::None;
  // The circuit differs from the one last written or read (exi asks before it is lost).
  bool circuitChanged = false;

  // Printer pages.
  std::int16_t topMargin = 3;
  std::int16_t leftMargin = 5;
  std::int16_t linesPerPage = 51;

  // Plots.
  float phasePlotLower = -180.0f;
  float phasePlotUpper = 180.0f;
  bool polarForm = true;

  // Files.
  FixedText<48> dataDirectory;
  FixedText<8> fileStem;
  std::int16_t fileStatus = 0;
  FixedText<8> solutionName;
  // The circuit a brought-back solution was solved for, as its file names it.
  FixedText<8> solvedCircuitName;
  FixedText<48> solvedRemarks;
  TimeStamp solutionTimeStamp;
  std::int16_t waveformFlag = 0;
  std::int16_t waveformCheck = -99;
};

// The screen-only commands (set, dat, nod, new, add, mod, ins, del, ope, clo, rea) write on the
// screen for the rest of the command; the next prompt restores the selected output.
inline void make_screen_only(SessionRecord& s) { s.currentOutput = Unit::Screen; }

// The command line's argument fields, for the argument fetch.
inline CommandArgument command_argument(SessionRecord& s) {
  return {s.commandIndex, s.secondWordPresent, s.secondWordIndex, s.argumentText};
}

// The initial values of a session whose configuration has been loaded.
inline void set_initial_values(SessionRecord& s) {
  s.dataDirectory = s.config.dataDirectory;
  s.circuit.solution_node = 1;
  s.currentOutput = Unit::Screen;
  s.selectedOutput = Unit::Screen;
  s.circuitPending = -99;
  s.sweepPending = -99;
  s.phasePlotLower = -180.0f;
  s.phasePlotUpper = 180.0f;
  s.zeroDbReference = 1.0f;
  s.waveformFlag = 0;
  s.waveformCheck = -99;
  s.circuit.circuit_name.clear();
  s.solutionName.clear();
  s.topMargin = 3;
  s.leftMargin = 5;
  s.linesPerPage = static_cast<std::int16_t>(57 - 2 * s.topMargin);
}

#endif  // CIRQ_SESSION_SESSION_RECORD_H
