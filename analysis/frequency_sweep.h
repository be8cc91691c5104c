// The frequency sweep of fre, imp and dc: its limits checked and its frequency list.
#ifndef CIRQ_ANALYSIS_FREQUENCY_SWEEP_H
#define CIRQ_ANALYSIS_FREQUENCY_SWEEP_H

#include <array>
#include <cstdint>

constexpr int MAX_FREQUENCIES = 200;

struct FrequencySweep {
  double sweepStart = 0.0;
  double sweepStop = 0.0;
  double sweepStep = 0.0;  // > 0 linear step; < 0 minus the log ratio; 0 the DC point
  std::int16_t sweepCount = 0;
  std::array<float, MAX_FREQUENCIES + 1> frequencyList{};  // 1..sweepCount
  float zeroDbReference = 1.0f;  // the voltage that reads 0 dB (dbr)
};

// Why limits were refused; None when they were taken.
enum class SweepRefusal { None, Limits, DcStartWithLog, LogCount, TooMany };

// Limits typed as min, max and delta (> 0 linear step, < 0 minus the number of log points, 0
// the DC point): on None the sweep holds them and its list, otherwise it is left as it was.
SweepRefusal accept_sweep(float min, float max, float delta, FrequencySweep& sw);
// dc, and fre followed by dc: the single DC point.
void set_dc_point(FrequencySweep& sw);

#endif  // CIRQ_ANALYSIS_FREQUENCY_SWEEP_H
