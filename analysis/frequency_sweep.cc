// The frequency sweep: limits checked in a fixed order, the list generated from a 64-bit
// accumulator, and the sweep lines of set.
#include "analysis/frequency_sweep.h"

#include <cmath>
#include <string>

#include "common/console.h"
#include "common/number_entry.h"
#include "common/text_format.h"
#include "common/value_display.h"
#include "session/session_record.h"

namespace {

// Half a unit in the last place above the largest 32-bit real: an accumulator below this is
// stored as a finite 32-bit frequency, one at or above it would round to infinity.
constexpr double FLOAT_OVERFLOW = 0x1.ffffffp+127;

void refuse(SessionRecord& s, Console& con, const char* message) {
  con.say(std::string(message) + std::string(s.config.messageSuffix.view()));
}

// Fills list entries 1..count from min, advancing by step (>= 0) or multiplying by -step.
// False when an entry would be stored as an infinite frequency: a last step that overshoots
// max near the top of the range. What counts is the stored value, not the accumulator: a sweep
// up to the largest 32-bit real ends on it.
bool generate_list(double min, double step, int count, std::array<float, MAX_FREQUENCIES + 1>& list) {
  double accumulator = min;
  for (int k = 1; k <= count; ++k) {
    if (k > 1) accumulator = step >= 0.0 ? accumulator + step : accumulator * -step;
    if (!(std::fabs(accumulator) < FLOAT_OVERFLOW)) return false;
    list[k] = static_cast<float>(accumulator);
  }
  return true;
}

void accept_sweep(SessionRecord& s, Console& con, float min, float max, float delta) {
  if (delta == 0.0f) {
    set_dc_point(s);
    return;
  }
  if (min < 0.0f || max < 0.0f || !(min < max)) {
    refuse(s, con, " \x1b[31m Error on Limits entry");
    return;
  }
  if (min == 0.0f && delta < 0.0f) {
    refuse(s, con, " \x1b[31m Cannot have DC start frequency and Log increment");
    return;
  }
  double step = delta;
  double count = 0.0;  // kept real until it is known to fit: a tiny step overflows any integer
  if (delta > 0.0f) {
    const double q = (static_cast<double>(max) - min) / delta;
    count = std::round(q + 1.0);
  } else {
    const double m = std::fabs(static_cast<double>(delta));
    const double intervals = std::trunc(m);
    if (intervals < 3.0 || intervals > 200.0) {
      refuse(s, con, " \x1b[31m Log sweep must be within 3 to 200 frequencies");
      return;
    }
    // The typed count, fraction and all, sets the exponent: 200.7 points miss max.
    const double exponent = std::log10(static_cast<double>(max) / min) / (m - 1.0);
    step = -std::pow(10.0, exponent);
    count = std::round(m);
  }
  if (count > MAX_FREQUENCIES) {
    refuse(s, con, " \x1b[31m Too many frequencies (maximum = 200)");
    return;
  }
  std::array<float, MAX_FREQUENCIES + 1> list{};
  if (!generate_list(min, step, static_cast<int>(count), list)) {
    refuse(s, con, " \x1b[31m Error on Limits entry");
    return;
  }
  FrequencySweep& sw = s.sweep;
  sw.sweepStart = min;
  sw.sweepStop = max;
  sw.sweepStep = step;
  sw.sweepCount = static_cast<std::int16_t>(count);
  sw.frequencyList = list;
  s.sweepPending = -99;
}

}  // namespace

void enter_sweep(SessionRecord& s, Console& con, bool limits_on_line) {
  FixedText<48> limits = s.argumentText;
  if (!limits_on_line) {
    con.prompt("  Frequency Limits [Hz] (min,max,delta): ");
    limits = con.read_line<48>();
  }
  const ThreeNumbers n = read_three_numbers(limits, s.config.suffixes);
  if (!number_accepted(con, n.letters, n.note)) return;
  accept_sweep(s, con, n.first, n.second, n.third);
}

void set_dc_point(SessionRecord& s) {
  FrequencySweep& sw = s.sweep;
  sw.sweepStart = 0.0;
  sw.sweepStop = 0.0;
  sw.sweepStep = 0.0;
  sw.sweepCount = 1;
  sw.frequencyList[1] = 0.0f;
  s.sweepPending = -99;
}

void write_sweep_summary(SessionRecord& s, Console& con) {
  const Unit u = s.currentOutput;
  const FrequencySweep& sw = s.sweep;
  const SuffixTable& si = s.config.suffixes;
  const std::string hz(s.config.frequencyUnitLabel());
  con.write(u, "  Frequency Sweep -");
  con.write(u, "  ");
  std::string line = "   " + format_value(static_cast<float>(sw.sweepStart), Width::Narrow, si) + hz +
                     " Min., " + format_value(static_cast<float>(sw.sweepStop), Width::Narrow, si) +
                     hz + " Max., ";
  if (sw.sweepStep < 0.0) {
    line += " " + format_int(sw.sweepCount, 3) + " Logarithmic Intervals";
  } else {
    line += format_value(static_cast<float>(sw.sweepStep), Width::Narrow, si) + hz + " Delta    (" +
            format_int(sw.sweepCount, 3) + ")";
  }
  con.write(u, line);
  con.write(u, "0 Zero-db reference voltage: " + format_value(s.zeroDbReference, Width::Medium, si) +
                   std::string(s.config.voltageUnitLabel()));
}
