// Solution files.
#include "files/solution_file.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>

#include "circuit/circuit_check.h"
#include "common/ansi.h"
#include "common/atomic_file.h"
#include "common/console.h"
#include "common/platform.h"
#include "common/shared_texts.h"
#include "files/file_dialogue.h"
#include "files/file_records.h"

namespace {

constexpr int SETTINGS_LENGTH = 116;
constexpr int NUMBERS_LENGTH = 51;
constexpr int REAL_WIDTH = 17;
constexpr int REAL_DECIMALS = 9;

// A line of three 32-bit reals; ten digits give each of them back exactly.
std::string reals(float a, float b, float c) {
  return real32_field(a, REAL_WIDTH, REAL_DECIMALS) + real32_field(b, REAL_WIDTH, REAL_DECIMALS) +
         real32_field(c, REAL_WIDTH, REAL_DECIMALS) + std::string(LINE_END);
}

// The sweep limits and step, kept in 64-bit reals: about ten digits survive.
std::string reals(double a, double b, double c) {
  return real_field(a, REAL_WIDTH, REAL_DECIMALS) + real_field(b, REAL_WIDTH, REAL_DECIMALS) +
         real_field(c, REAL_WIDTH, REAL_DECIMALS) + std::string(LINE_END);
}

// A solution made by the separate waveform program carries a waveform flag other than 0 or a
// waveform check of 0 in columns 9-12 and 17-20 of line 1; its other lines need not follow this
// program's layout.
bool marks_waveform(std::string_view line) {
  if (line.size() < 20) return false;
  const std::optional<long> flag = parse_integer_field(line.substr(8, 4));
  const std::optional<long> check = parse_integer_field(line.substr(16, 4));
  return flag && check && (*flag != 0 || *check == 0);
}

// The largest phase a solve gives: pi rounded to a 32-bit real (a little above pi).
const float HALF_TURN = static_cast<float>(std::numbers::pi);

// What no solve gives: a frequency below the one before it in a linear or logarithmic sweep, a
// frequency other than 0 Hz at the DC point, a negative magnitude (a DC result) away from 0 Hz,
// a phase outside -pi..pi. The voltages of a stale file were solved for another sweep: only
// what holds of any sweep and any solve is checked there.
void check_solution_point(const SolutionImage& image, int k, FieldReader& line) {
  const float f = image.frequency[k];
  const bool current = !solution_is_stale(image);
  if (f < 0.0f) {
    line.fail("the frequency is negative");
  } else if (current && image.sweepStep == 0.0 && f != 0.0f) {
    line.fail("the DC point lies at a frequency other than 0 Hz");
  } else if (current && k > 1 && f < image.frequency[k - 1]) {
    line.fail("the frequency is below the one before it");
  } else if (current && image.magnitude[k] < 0.0f && f != 0.0f) {
    line.fail("the magnitude is negative away from 0 Hz");
  } else if (!(std::fabs(image.phase[k]) <= HALF_TURN)) {
    line.fail("the phase lies outside -pi to pi");
  }
}

}  // namespace

bool solution_is_stale(const SolutionImage& image) {
  return image.circuitPending != 0 || image.sweepPending != 0;
}

std::string format_solution_file(const FileRecords& s, const TimeStamp& stamp) {
  std::string out;
  // A circuit emptied of its branches has node of solution 0, which no file may hold: such a
  // solution is saved with node 1, the node a session starts with.
  const std::int16_t node = std::max<std::int16_t>(s.circuit.solution_node, 1);
  for (const long field :
       {long{node}, long{s.sweep.sweepCount}, long{s.files.waveformFlag},
        static_cast<long>(s.change.circuitPending), long{s.files.waveformCheck},
        static_cast<long>(s.change.sweepPending), static_cast<long>(s.output.outputMode),
        static_cast<long>(s.output.quantityCode)}) {
    out += integer_field(field, 4);
  }
  out += printable_text(s.files.solutionName.view());
  // A brought-back solution still belongs to the circuit its file named, not to the one in memory.
  out += printable_text(s.change.solutionBroughtBack ? s.files.solvedCircuitName.view() : s.circuit.circuit_name.view());
  out += printable_text(s.change.solutionBroughtBack ? s.files.solvedRemarks.view() : s.circuit.remarks.view());
  for (const long field : {stamp.hour, stamp.minute, stamp.day, stamp.month, stamp.year}) {
    out += integer_field(field, 4);
  }
  out += LINE_END;
  out += reals(s.sweep.zeroDbReference, s.output.phasePlotLower, s.output.phasePlotUpper);
  out += reals(s.sweep.sweepStart, s.sweep.sweepStop, s.sweep.sweepStep);
  for (int k = 1; k <= s.sweep.sweepCount; ++k) {
    out += reals(s.sweep.frequencyList[k], s.solution.outputMagnitude[k], s.solution.outputPhase[k]);
  }
  return out;
}

SolutionFileContent parse_solution_file(std::string_view content, SolutionImage& image, LayoutError& error) {
  const std::vector<std::string_view> lines = split_lines(content);
  if (lines.empty()) {
    error = LayoutError{1, "the file is empty"};
    return SolutionFileContent::Malformed;
  }
  if (marks_waveform(lines[0])) return SolutionFileContent::Waveform;
  const auto refuse = [&](const std::optional<LayoutError>& e) {
    error = *e;
    return SolutionFileContent::Malformed;
  };

  FieldReader settings(lines[0], 1, SETTINGS_LENGTH);
  image.solutionNode = settings.integer(4, "the node of solution", 1, MAX_NODES);
  image.sweepCount = settings.integer(4, "the number of frequencies", 0, MAX_FREQUENCIES);
  image.waveformFlag = settings.integer(4, "the waveform flag", INT16_LOW, INT16_HIGH);
  image.circuitPending = settings.integer(4, "the circuit flag", INT16_LOW, INT16_HIGH);
  image.waveformCheck = settings.integer(4, "the waveform check", INT16_LOW, INT16_HIGH);
  image.sweepPending = settings.integer(4, "the sweep flag", INT16_LOW, INT16_HIGH);
  image.outputMode = settings.integer(4, "the output mode", 0, 2);
  image.quantityCode = settings.integer(4, "the quantity code", 0, 5);
  image.solutionName = settings.text(8, "the solution name");
  image.circuitName = settings.text(8, "the circuit name");
  image.remarks = settings.text(48, "the remark line");
  image.stamp.hour = settings.integer(4, "the hour of the save", INT16_LOW, INT16_HIGH);
  image.stamp.minute = settings.integer(4, "the minute of the save", INT16_LOW, INT16_HIGH);
  image.stamp.day = settings.integer(4, "the day of the save", INT16_LOW, INT16_HIGH);
  image.stamp.month = settings.integer(4, "the month of the save", INT16_LOW, INT16_HIGH);
  image.stamp.year = settings.integer(4, "the year of the save", INT16_LOW, INT16_HIGH);
  if (!settings.ok()) return refuse(settings.error());

  const int count = image.sweepCount;
  const int present = static_cast<int>(lines.size()) - 3;
  if (present < 0) {
    return refuse(LayoutError{static_cast<int>(lines.size()) + 1, "missing: the file ends before its sweep line"});
  }
  if (present < count) {
    return refuse(LayoutError{present + 4, "missing: the file ends after " + std::to_string(present) + " of its " +
                                               std::to_string(count) + " frequencies"});
  }
  if (present > count) {
    return refuse(LayoutError{count + 4, "a line beyond the " + std::to_string(count) + " frequencies the file counts"});
  }

  FieldReader references(lines[1], 2, NUMBERS_LENGTH);
  image.zeroDbReference = references.real32(REAL_WIDTH, "the zero-dB reference");
  image.phasePlotLower = references.real32(REAL_WIDTH, "the lower phase limit");
  image.phasePlotUpper = references.real32(REAL_WIDTH, "the upper phase limit");
  if (references.ok() && !(image.zeroDbReference > 0.0f)) references.fail("the zero-dB reference is not above 0");
  if (!references.ok()) return refuse(references.error());

  FieldReader sweep(lines[2], 3, NUMBERS_LENGTH);
  image.sweepStart = sweep.real64(REAL_WIDTH, "the sweep start");
  image.sweepStop = sweep.real64(REAL_WIDTH, "the sweep stop");
  image.sweepStep = sweep.real64(REAL_WIDTH, "the sweep step");
  if (!sweep.ok()) return refuse(sweep.error());

  for (int k = 1; k <= count; ++k) {
    FieldReader line(lines[static_cast<std::size_t>(k) + 2], k + 3, NUMBERS_LENGTH);
    image.frequency[k] = line.real32(REAL_WIDTH, "the frequency");
    image.magnitude[k] = line.real32(REAL_WIDTH, "the magnitude");
    image.phase[k] = line.real32(REAL_WIDTH, "the phase");
    if (line.ok()) check_solution_point(image, k, line);
    if (!line.ok()) return refuse(line.error());
  }
  return SolutionFileContent::Solution;
}

void bring_solution_file(const FileRecords& s, Console& con, Platform& sys) {
  std::string content;
  if (!read_through_dialogue(s, con, sys.files(), FileKind::Solution, content)) return;
  SolutionImage image;
  LayoutError error;
  switch (parse_solution_file(content, image, error)) {
    case SolutionFileContent::Waveform:
      con.say(" " ANSI_MAGENTA "CIRQ cannot display a Waveform solution...");
      con.say(texts::SEPARATE_PROGRAM);
      con.say(texts::NOT_IMPLEMENTED);
      return;
    case SolutionFileContent::Malformed:
      report_layout_error(s.files, s.config, con, FileKind::Solution, error);
      return;
    case SolutionFileContent::Solution:
      break;
  }

  s.circuit.solution_node = image.solutionNode;
  s.sweep.sweepCount = image.sweepCount;
  s.files.waveformFlag = image.waveformFlag;
  s.files.waveformCheck = image.waveformCheck;
  // The file's numbers are taken as they are, whatever they say.
  s.change.circuitPending = static_cast<PendingState>(image.circuitPending);
  s.change.sweepPending = static_cast<PendingState>(image.sweepPending);
  s.output.outputMode = static_cast<OutputMode>(image.outputMode);
  s.output.quantityCode = static_cast<Quantity>(image.quantityCode);
  s.files.solutionName = image.solutionName;
  s.files.solutionTimeStamp = image.stamp;
  s.sweep.zeroDbReference = image.zeroDbReference;
  s.output.phasePlotLower = image.phasePlotLower;
  s.output.phasePlotUpper = image.phasePlotUpper;
  s.sweep.sweepStart = image.sweepStart;
  s.sweep.sweepStop = image.sweepStop;
  s.sweep.sweepStep = image.sweepStep;
  for (int k = 1; k <= image.sweepCount; ++k) {
    s.sweep.frequencyList[k] = image.frequency[k];
    s.solution.outputMagnitude[k] = image.magnitude[k];
    s.solution.outputPhase[k] = image.phase[k];
  }
  // The solve numbers the nodes for the node of solution just taken over; the file holds no
  // impedances, so an impedance output solves again first.
  rebuild_working_nodes(s.circuit, s.working);
  s.change.solutionBroughtBack = true;
  s.files.solvedCircuitName = image.circuitName;
  s.files.solvedRemarks = image.remarks;

  con.say(" " ANSI_CYAN " New " + s.config.fileKindWord[2].str() +
          " read in, displaces old one...");
  con.prompt(" " ANSI_CYAN "Filename for circuit that was solved is \"");
  con.prompt(image.circuitName.trimmed());
  con.say("\"");
  if (solution_is_stale(image)) {
    con.say(" " ANSI_MAGENTA
            " The solution read in is not current: the next output solves the circuit in memory");
  }
}

void save_solution_file(const FileRecords& s, Console& con, Platform& sys) {
  AtomicFile file(sys.files());
  if (!open_through_dialogue(s, con, FileKind::Solution, file)) return;
  const TimeStamp stamp = take_time_stamp(sys);
  if (!finish_writing(s.files, con, file, format_solution_file(s, stamp))) return;
  s.files.solutionTimeStamp = stamp;
  s.files.solutionName = s.files.fileStem;
  // The file's flags mark it; the user is told as well.
  if (s.change.circuitPending != PendingState::Current ||
      s.change.sweepPending != PendingState::Current) {
    con.say(" " ANSI_MAGENTA
            " The solution saved is not current: not solved since the circuit or sweep was set");
  }
}
