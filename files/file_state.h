// What the file commands keep between commands: the data directory, the name last given in the
// file dialogue, and where the solution in memory came from.
#ifndef CIRQ_FILES_FILE_STATE_H
#define CIRQ_FILES_FILE_STATE_H

#include <cstdint>

#include "common/fixed_text.h"
#include "common/time_stamp.h"

struct FileState {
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

#endif  // CIRQ_FILES_FILE_STATE_H
