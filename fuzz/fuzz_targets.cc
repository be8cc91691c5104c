// The fuzz targets and the consistency check of the session record.
#include "fuzz/fuzz_targets.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <memory>
#include <sstream>
#include <streambuf>
#include <string_view>
#include <vector>

#include "circuit/circuit_record.h"
#include "common/config_image.h"
#include "common/console.h"
#include "common/number_entry.h"
#include "common/platform.h"
#include "common/value_display.h"
#include "session/command_loop.h"
#include "session/session_record.h"
#include "session/start_up.h"
#include "tests/support/memory_file_system.h"
#include "tests/support/untraced.h"
#include "tool/round_trip_double.h"

namespace fs = std::filesystem;

CIRQ_UNTRACED_BEGIN

namespace {

// A stream that forgets everything written to it.
class NullBuffer : public std::streambuf {
 protected:
  int overflow(int c) override { return c == EOF ? 0 : c; }
  std::streamsize xsputn(const char*, std::streamsize n) override { return n; }
};

// The files every session starts with.
const std::vector<std::string> RUN_FILES = {"CIRQ.CFG", "CIRQMAIN.HLP", "CIRQCKT.HLP"};

// A fixed clock, a shell that runs nothing, and files in memory holding CIRQ.CFG and the help
// files; the printer file is one of them.
class QuietPlatform : public Platform {
 public:
  QuietPlatform() {
    files_.log_operations(false);
    for (const std::string& name : RUN_FILES) {
      std::ifstream in(fs::path(CIRQ_RUN_DIR) / name, std::ios::binary);
      if (in) files_.put(name, std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
    }
  }
  DateTime now() override { return DateTime{1994, 3, 3, 9, 5, 0}; }
  void run_command(const std::string&) override {}
  void run_nested_shell() override {}
  FileSystem& files() override { return files_; }
  MemoryFileSystem& memory() { return files_; }

 private:
  MemoryFileSystem files_;
};

[[noreturn]] void fail(const std::string& what) {
  std::cerr << "record inconsistent: " << what << '\n';
  std::abort();
}

const std::string& text_of(const std::uint8_t* data, std::size_t size, std::string& keep) {
  keep.assign(reinterpret_cast<const char*>(data), size);
  return keep;
}

// A whole session on the given typed bytes, from the same files every time, checking the
// record after every command and handing it to also; file_name, when given, is laid there first
// holding file_bytes. Returns the record as the session left it.
std::unique_ptr<SessionRecord> run_session(const std::string& typed, const std::string& file_name = "",
                                           const std::string& file_bytes = "",
                                           const CommandObserver& also = {}) {
  static QuietPlatform sys;
  sys.memory().keep_only(RUN_FILES);
  if (!file_name.empty()) sys.memory().put(file_name, file_bytes);
  // Start-up does not depend on the input: the configuration is read once.
  static const ConfigData config = [] {
    std::vector<std::uint8_t> bytes;
    const std::string content = sys.memory().content("CIRQ.CFG");
    bytes.assign(content.begin(), content.end());
    ConfigData c;
    if (!load_config(bytes, c)) std::abort();
    return c;
  }();
  std::istringstream in(typed);
  NullBuffer null;
  std::ostream out(&null);
  Console con(in, out, true);
  auto session = std::make_unique<SessionRecord>();
  session->config = config;
  run_configured_cirq(*session, con, sys, [&also](const SessionRecord& s) {
    const std::string wrong = record_invariant_violations(s);
    if (!wrong.empty()) fail(wrong);
    if (also) also(s);
  });
  // Whatever the input made is freed before it ends, so that the fuzzer's leak check is not
  // set off by files the next input would have removed.
  sys.memory().keep_only(RUN_FILES);
  return session;
}

int fuzz_number_entry(const std::uint8_t* data, std::size_t size) {
  static const ConfigData config = [] {
    ConfigData c;
    c.suffixes.letters = {' ', 'T', 'G', 'M', 'k', ' ', 'm', 'u', 'n', 'p', 'f', ' '};
    c.suffixes.powers = {0, 12, 9, 6, 3, 0, -3, -6, -9, -12, -15, 0};
    for (int k = 1; k <= 11; ++k) c.suffixes.thresholds[k] = std::pow(10.0f, static_cast<float>(15 - 3 * (k - 1)));
    return c;
  }();
  std::string keep;
  const FixedText<48> field(text_of(data, size, keep));
  const float v = parse_number(field, config.suffixes);
  if (!std::isfinite(v)) fail("parse_number gave " + std::to_string(v));
  (void)text_to_integer(field, config.suffixes);
  for (Width w : {Width::Narrow, Width::Medium, Width::Wide}) {
    if (format_value(v, w, config.suffixes).size() != static_cast<std::size_t>(w)) fail("format_value width");
  }
  if (size >= 4) {  // the value display of any bit pattern
    float raw;
    std::memcpy(&raw, data, sizeof raw);
    if (std::isfinite(raw)) {
      for (Width w : {Width::Narrow, Width::Medium, Width::Wide}) {
        if (format_value(raw, w, config.suffixes).size() != static_cast<std::size_t>(w)) fail("format_value width");
      }
    }
  }
  return 0;
}

int fuzz_fields(const std::uint8_t* data, std::size_t size) {
  std::string keep;
  const std::string& text = text_of(data, size, keep);
  const Fields f = split_fields(FixedText<64>(text));
  (void)f;
  ConfigData c;
  const ThreeNumbers n = read_three_numbers(FixedText<48>(text), c.suffixes);
  if (!std::isfinite(n.first) || !std::isfinite(n.second) || !std::isfinite(n.third)) fail("read_three_numbers");
  return 0;
}

int fuzz_config_loader(const std::uint8_t* data, std::size_t size) {
  const std::vector<std::uint8_t> bytes(data, data + size);
  ConfigData config;
  (void)load_config(bytes, config);
  return 0;
}

// The typed bytes of a session, as lines.
int fuzz_session(const std::uint8_t* data, std::size_t size) {
  std::string keep;
  run_session(text_of(data, size, keep));
  return 0;
}

// The file keeps eight digits of a value (all a typed value has): within one unit of the
// eighth.
bool eight_digits(float x, float y) {
  if (x == 0.0f || y == 0.0f) return x == y;
  const double unit = std::pow(10.0, std::floor(std::log10(std::fabs(static_cast<double>(x)))) - 7);
  return std::fabs(static_cast<double>(x) - y) <= unit;
}

// What a circuit file keeps of a circuit, and what a read of it sets.
std::string circuit_differences(const CircuitRecord& a, const CircuitRecord& b) {
  if (a.branch_count != b.branch_count) return "branch count";
  if (a.max_node != b.max_node || a.solution_node != b.solution_node || a.open_count != b.open_count) {
    return "node bookkeeping";
  }
  if (!(a.circuit_name == b.circuit_name) || !(a.remarks == b.remarks)) return "name or remarks";
  const TimeStamp& s = a.circuit_stamp;
  const TimeStamp& t = b.circuit_stamp;
  if (s.hour != t.hour || s.minute != t.minute || s.day != t.day || s.month != t.month || s.year != t.year) {
    return "time stamp";
  }
  for (int j = 1; j <= a.branch_count; ++j) {
    const Branch& x = a.branch(j);
    const Branch& y = b.branch(j);
    const std::string at = "branch " + std::to_string(j) + ": ";
    if (x.type_code != y.type_code || !(x.nomenclature == y.nomenclature)) return at + "type or name";
    if (x.plus_node != y.plus_node || x.minus_node != y.minus_node) return at + "nodes";
    if (!eight_digits(x.value1, y.value1) || !eight_digits(x.value2, y.value2)) return at + "values";
    if (x.dep_ref != y.dep_ref || !(x.dep_nomenclature == y.dep_nomenclature)) return at + "reference";
  }
  return {};
}

// The file is read, shown, solved, written back and read again: the second read gives the
// circuit the first one gave.
int fuzz_circuit_file(const std::uint8_t* data, std::size_t size) {
  std::string keep;
  std::unique_ptr<CircuitRecord> first;
  const auto s = run_session("rea fuzz\nlis\nfre 1,1k,-10\nprf\nprz\nwri\n\ny\nrea fuzz\nexi\n", "FUZZ.CQI",
                             text_of(data, size, keep), [&first](const SessionRecord& r) {
                               if (!first) first = std::make_unique<CircuitRecord>(r.circuit);
                             });
  const std::string differences = circuit_differences(*first, s->circuit);
  if (!differences.empty()) fail("the circuit written back reads differently: " + differences);
  return 0;
}

// What a solution file keeps of a solution (the output mode and quantity code are those of the
// last output request, which the session between makes).
std::string solution_differences(const SessionRecord& a, const SessionRecord& b) {
  if (a.circuit.solution_node != b.circuit.solution_node) return "node of solution";
  if (a.files.waveformFlag != b.files.waveformFlag || a.files.waveformCheck != b.files.waveformCheck || a.change.circuitPending != b.change.circuitPending ||
      a.change.sweepPending != b.change.sweepPending) {
    return "flags";
  }
  if (!(a.files.solvedCircuitName == b.files.solvedCircuitName) || !(a.files.solvedRemarks == b.files.solvedRemarks)) {
    return "circuit name or remarks";
  }
  const auto same = [](auto x, auto y) { return std::memcmp(&x, &y, sizeof x) == 0; };
  if (!same(a.sweep.zeroDbReference, b.sweep.zeroDbReference) || !same(a.output.phasePlotLower, b.output.phasePlotLower) ||
      !same(a.output.phasePlotUpper, b.output.phasePlotUpper)) {
    return "reference or phase limits";
  }
  // The file keeps ten digits of the 64-bit sweep limits.
  const auto ten_digits = [](double x, double y) { return std::fabs(x - y) <= 1e-9 * std::fabs(x); };
  const FrequencySweep& v = a.sweep;
  const FrequencySweep& w = b.sweep;
  if (v.sweepCount != w.sweepCount || !ten_digits(v.sweepStart, w.sweepStart) ||
      !ten_digits(v.sweepStop, w.sweepStop) || !ten_digits(v.sweepStep, w.sweepStep)) {
    return "sweep";
  }
  for (int k = 1; k <= v.sweepCount; ++k) {
    if (!same(v.frequencyList[k], w.frequencyList[k]) ||
        !same(a.solution.outputMagnitude[k], b.solution.outputMagnitude[k]) ||
        !same(a.solution.outputPhase[k], b.solution.outputPhase[k])) {
      return "point " + std::to_string(k);
    }
  }
  return {};
}

// The file is brought back, shown, saved and brought back again: the second gives the solution
// the first one gave, when the first was taken.
int fuzz_solution_file(const std::uint8_t* data, std::size_t size) {
  std::string keep;
  std::unique_ptr<SessionRecord> first;
  const auto s = run_session("bri fuzz\nprf\nplf\n\n\n\nprz\nsav fuzz\ny\nbri fuzz\nexi\n", "FUZZ.CQA",
                             text_of(data, size, keep), [&first](const SessionRecord& r) {
                               if (!first) first = std::make_unique<SessionRecord>(r);
                             });
  if (!first->change.solutionBroughtBack) return 0;  // refused: the save wrote what the session began with
  const std::string differences = solution_differences(*first, *s);
  if (!differences.empty()) fail("the solution saved reads back differently: " + differences);
  return 0;
}

// The fuzzer's first 8 bytes as a double (zeros where it gave fewer): written as std::to_chars
// writes it.
int fuzz_shortest_double(const std::uint8_t* data, std::size_t size) {
  std::uint64_t bits = 0;
  std::memcpy(&bits, data, std::min<std::size_t>(size, sizeof bits));
  const double value = std::bit_cast<double>(bits);
  char expected[SHORTEST_DOUBLE_ROOM], written[SHORTEST_DOUBLE_ROOM];
  const char* const expected_end = std::to_chars(expected, expected + sizeof expected, value).ptr;
  const char* const written_end = write_shortest(written, value);
  if (std::string_view(expected, expected_end) != std::string_view(written, written_end)) {
    std::cerr << "write_shortest wrote " << std::string_view(written, written_end) << " for "
              << std::string_view(expected, expected_end) << '\n';
    std::abort();
  }
  return 0;
}

bool finite_all(const float* values, int first, int last) {
  for (int k = first; k <= last; ++k) {
    if (!std::isfinite(values[k])) return false;
  }
  return true;
}

bool is_member_code(std::int16_t code) {
  static constexpr std::int16_t MEMBERS[] = {1003, 1103, 1213, 1313, 2015, 2115, 2215, 3001,
                                             3102, 3213, 3301, 4001, 4101, 4201, 4312, 4412};
  for (std::int16_t m : MEMBERS) {
    if (m == code) return true;
  }
  return false;
}

}  // namespace

std::string record_invariant_violations(const SessionRecord& s) {
  const CircuitRecord& c = s.circuit;
  if (c.branch_count < 0 || c.branch_count > MAX_BRANCHES) return "branch_count " + std::to_string(c.branch_count);
  int highest = 0;
  for (int j = 1; j <= c.branch_count; ++j) {
    const Branch& b = c.branch(j);
    const std::string at = "branch " + std::to_string(j) + ": ";
    if (b.plus_node < 0 || b.plus_node > MAX_NODES || b.minus_node < 0 || b.minus_node > MAX_NODES) {
      return at + "node out of range";
    }
    highest = std::max<int>(highest, std::max(b.plus_node, b.minus_node));
    if (!is_single_type(b.type_code) && !is_member_code(b.type_code)) {
      return at + "type code " + std::to_string(b.type_code);
    }
    const SplitCode sc = split_type_code(b.type_code);
    if (sc.kind != 0) {
      const int start = j - sc.position;
      if (start < 1 || split_type_code(c.branch(start).type_code).kind != sc.kind) return at + "member out of its group";
      if (!(c.branch(start).nomenclature == b.nomenclature)) return at + "member nomenclature";
      if (sc.position == 0 && j + group_size(sc.kind) - 1 > c.branch_count) return at + "incomplete group";
    }
    if (b.dep_ref == 0) return at + "dep_ref 0";
    const int r = std::abs(b.dep_ref);
    const bool dependent = is_dependent_type(sc.base);
    if (!dependent && r != 1) return at + "dep_ref " + std::to_string(b.dep_ref);
    if (dependent && sc.kind == 0 && !(r <= MAX_BRANCHES || r == PENDING_REF || r == DELETED_REF)) {
      return at + "dep_ref " + std::to_string(b.dep_ref);
    }
    if (dependent && sc.kind == 0 && b.dep_ref > 0 && r <= c.branch_count) {
      const Branch& k = c.branch(r);
      if (!can_control(k.type_code) || k.dep_ref < 0) return at + "closed on a controller that cannot control, or open";
    }
    if (!std::isfinite(b.value1) || !std::isfinite(b.value2)) return at + "value not finite";
    // A zero resistance or inductance typed with a non-zero second value has an infinite
    // working value; the solve ends with the analysis error when it meets it. NaN never.
    if (std::isnan(s.working.workingValue1[j]) || std::isnan(s.working.workingValue2[j])) {
      return at + "working value NaN";
    }
  }
  if (c.max_node != highest) return "max_node " + std::to_string(c.max_node) + " but nodes reach " + std::to_string(highest);
  if (c.solution_node < 0 || c.solution_node > MAX_NODES) return "solution_node " + std::to_string(c.solution_node);
  const FrequencySweep& w = s.sweep;
  if (w.sweepCount < 0 || w.sweepCount > MAX_FREQUENCIES) return "sweepCount " + std::to_string(w.sweepCount);
  if (!std::isfinite(w.sweepStart) || !std::isfinite(w.sweepStop) || !std::isfinite(w.sweepStep)) return "sweep limits";
  for (int k = 1; k <= w.sweepCount; ++k) {
    if (!std::isfinite(w.frequencyList[k]) || w.frequencyList[k] < 0.0f) return "frequency " + std::to_string(k);
  }
  const Solution& sol = s.solution;
  if (!finite_all(sol.outputMagnitude.data(), 1, w.sweepCount) || !finite_all(sol.outputPhase.data(), 1, w.sweepCount) ||
      !finite_all(sol.drivingPointMagnitude.data(), 1, w.sweepCount) ||
      !finite_all(sol.drivingPointPhase.data(), 1, w.sweepCount)) {
    return "solution not finite";
  }
  const DisplayArrays& d = s.display;
  for (const DisplayColumn* column :
       {&d.response.level, &d.response.phase, &d.response.delay, &d.response.volts,
        &d.impedance.magnitude, &d.impedance.phase, &d.impedance.real, &d.impedance.imaginary}) {
    if (!finite_all(column->value.data(), 1, w.sweepCount)) return "display arrays not finite";
  }
  if (!(s.sweep.zeroDbReference > 0.0f) || !std::isfinite(s.sweep.zeroDbReference)) return "zero-dB reference";
  if (!std::isfinite(s.output.phasePlotLower) || !std::isfinite(s.output.phasePlotUpper)) return "phase plot limits";
  if (s.output.topMargin < 1 || s.output.topMargin > 6 || s.output.leftMargin < 1 || s.output.leftMargin > 7 ||
      s.output.linesPerPage != 57 - 2 * s.output.topMargin) {
    return "margins";
  }
  if (s.output.selectedOutput != Unit::Screen && s.output.selectedOutput != Unit::Printer) return "selected output";
  return {};
}

const std::vector<FuzzTarget>& fuzz_targets() {
  static const std::vector<FuzzTarget> targets = {
      {"number_entry", fuzz_number_entry}, {"fields", fuzz_fields},
      {"config_loader", fuzz_config_loader}, {"circuit_file", fuzz_circuit_file},
      {"solution_file", fuzz_solution_file}, {"session", fuzz_session},
      {"shortest_double", fuzz_shortest_double},
  };
  return targets;
}

CIRQ_UNTRACED_END
