// The frequency sweep: fre, imp and dc, the frequency list, and the sweep lines of set.
#ifndef CIRQ_ANALYSIS_FREQUENCY_SWEEP_H
#define CIRQ_ANALYSIS_FREQUENCY_SWEEP_H

#include <array>
#include <cstdint>

class Console;
struct SessionRecord;

constexpr int MAX_FREQUENCIES = 200;

struct FrequencySweep {
  double sweepStart = 0.0;
  double sweepStop = 0.0;
  double sweepStep = 0.0;  // > 0 linear step; < 0 minus the log ratio; 0 the DC point
  std::int16_t sweepCount = 0;
  std::array<float, MAX_FREQUENCIES + 1> frequencyList{};  // 1..sweepCount
};

// fre and imp: the limits come from the argument text when limits_on_line, else they are
// prompted for; an accepted sweep sets sweepPending.
void enter_sweep(SessionRecord& s, Console& con, bool limits_on_line);
// dc, and fre followed by dc: the single DC point.
void set_dc_point(SessionRecord& s);
// The sweep lines of set (the zero-dB reference line included).
void write_sweep_summary(SessionRecord& s, Console& con);

#endif  // CIRQ_ANALYSIS_FREQUENCY_SWEEP_H
