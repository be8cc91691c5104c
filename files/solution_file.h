// Solution files (.CQA): sav and bri, and the fixed-column layout they write and read.
#ifndef CIRQ_FILES_SOLUTION_FILE_H
#define CIRQ_FILES_SOLUTION_FILE_H

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "analysis/frequency_sweep.h"
#include "common/fixed_text.h"
#include "common/time_stamp.h"
#include "files/fixed_columns.h"

class Console;
class Platform;
struct FileRecords;

// Each runs the file-name dialogue first and ends without change when it is cancelled.
void bring_solution_file(const FileRecords& s, Console& con, Platform& sys);  // bri
void save_solution_file(const FileRecords& s, Console& con, Platform& sys);   // sav

// Everything a solution file holds.
struct SolutionImage {
  std::int16_t solutionNode = 0;
  std::int16_t sweepCount = 0;
  std::int16_t waveformFlag = 0;
  std::int16_t circuitPending = 0;
  std::int16_t waveformCheck = 0;
  std::int16_t sweepPending = 0;
  std::int16_t outputMode = 0;
  std::int16_t quantityCode = 0;
  FixedText<8> solutionName;
  FixedText<8> circuitName;
  FixedText<48> remarks;
  TimeStamp stamp;
  float zeroDbReference = 0.0f;
  float phasePlotLower = 0.0f;
  float phasePlotUpper = 0.0f;
  double sweepStart = 0.0;
  double sweepStop = 0.0;
  double sweepStep = 0.0;
  std::array<float, MAX_FREQUENCIES + 1> frequency{};  // 1..sweepCount
  std::array<float, MAX_FREQUENCIES + 1> magnitude{};
  std::array<float, MAX_FREQUENCIES + 1> phase{};
};

// True when the file's flags say that its arrays were not solved for its sweep: the circuit or
// the sweep was set after the last solve, and sav wrote the sweep of the one beside the voltages
// of the other.
bool solution_is_stale(const SolutionImage& image);

// The three lines of settings and one line per frequency of the session's present solution,
// with the given save time, each ended by CR LF.
std::string format_solution_file(const FileRecords& s, const TimeStamp& stamp);

enum class SolutionFileContent { Solution, Waveform, Malformed };
// Reads a file's content into image. A waveform solution is told apart as soon as its marks on
// line 1 can be read; anything else that does not follow the layout in every field, count,
// node and value is Malformed, with error naming the line. The arrays of a stale file are not
// held against its sweep (a DC result at a frequency of the new sweep is what sav wrote).
SolutionFileContent parse_solution_file(std::string_view content, SolutionImage& image, LayoutError& error);

#endif  // CIRQ_FILES_SOLUTION_FILE_H
