// The sweep commands.
#include "session/sweep_commands.h"

#include <string>

#include "analysis/frequency_sweep.h"
#include "common/ansi.h"
#include "common/argument_fetch.h"
#include "common/console.h"
#include "common/number_entry.h"
#include "common/text_format.h"
#include "common/value_display.h"
#include "session/session_record.h"

namespace {

const char* refusal_text(SweepRefusal refusal) {
  switch (refusal) {
    case SweepRefusal::DcStartWithLog:
      return " " ANSI_RED " Cannot have DC start frequency and Log increment";
    case SweepRefusal::LogCount:
      return " " ANSI_RED " Log sweep must be within 3 to 200 frequencies";
    case SweepRefusal::TooMany:
      return " " ANSI_RED " Too many frequencies (maximum = 200)";
    // Takes in every other refusal. SweepRefusal::None would land here too, but enter_sweep asks
    // for a text only after a refusal.
    default:
      return " " ANSI_RED " Error on Limits entry";
  }
}

}  // namespace

void enter_sweep(SessionRecord& s, Console& con, bool limits_on_line) {
  // A copy, so limits typed at the prompt replace it without changing the command's own argument
  // text.
  FixedText<48> limits = s.command.argumentText;
  if (!limits_on_line) {
    con.prompt("  Frequency Limits [Hz] (min,max,delta): ");
    limits = con.read_line<48>();
  }
  const ThreeNumbers n = read_three_numbers(limits, s.config.suffixes);
  // Leaving here keeps the previous sweep and its pending state, as accept_sweep has not been
  // called yet.
  if (!number_accepted(con, n.letters, n.note)) return;
  const SweepRefusal refusal = accept_sweep(n.first, n.second, n.third, s.sweep);
  if (refusal == SweepRefusal::None) {
    s.change.sweepPending = PendingState::Pending;
    // A delta of 0 is the DC point on purpose; a delta left out is more likely forgotten.
    const Fields typed = split_fields(FixedText<64>(limits.view()));
    // The number alone cannot tell a typed 0 from a missing one, so the fields, counted from 1,
    // decide. For "10k,1M" field 2 is filled and field 3 blank: the notice appears. "10k,1M,0"
    // fills field 3 and "0" leaves field 2 blank: both stay silent.
    if (n.third == 0.0f && !typed[2].blank() && typed[3].blank()) {
      con.say(" " ANSI_MAGENTA " Two values: the sweep is the single DC point; give min, max, delta");
    }
  } else {
    con.say(std::string(refusal_text(refusal)) + std::string(s.config.messageSuffix.view()));
  }
}

void set_dc_point(SessionRecord& s) {
  // This is the overload that takes a FrequencySweep, not a call of this function by itself.
  set_dc_point(s.sweep);
  s.change.sweepPending = PendingState::Pending;
}

void set_zero_db_reference(SessionRecord& s, Console& con) {
  // Must come before read_number, which reads the same argumentText.
  fetch_argument(command_argument(s.command), con);
  const NumberReading typed = read_number(s.command.argumentText, s.config.suffixes);
  if (!number_accepted(con, typed.letters, typed.note)) return;
  const float reference = typed.value;
  // Zero and negative values fall through to the message and leave the old reference in place.
  // Unlike a new sweep, a new reference does not set sweepPending.
  if (reference > 0.0f) {
    s.sweep.zeroDbReference = reference;
    return;
  }
  con.say(" " ANSI_RED " Zero reference voltage unacceptible" +
          std::string(s.config.messageSuffix.view()));
  con.say(" " ANSI_ON_BLACK);
  con.say(" ");
}

void write_sweep_summary(SessionRecord& s, Console& con) {
  const Unit u = s.output.currentOutput;
  const FrequencySweep& sw = s.sweep;
  const SuffixTable& si = s.config.suffixes;
  const std::string hz(s.config.frequency_unit_label());
  con.write(u, "  Frequency Sweep -");
  con.write(u, "  ");
  std::string line = "   " + format_value(static_cast<float>(sw.sweepStart), Width::Narrow, si) + hz +
                     " Min., " + format_value(static_cast<float>(sw.sweepStop), Width::Narrow, si) +
                     hz + " Max., ";
  // The sign of the step carries the kind of sweep: a negative one marks a logarithmic sweep, so
  // the count is shown in place of a delta.
  if (sw.sweepStep < 0.0) {
    line += " " + format_int(sw.sweepCount, 3) + " Logarithmic Intervals";
  } else {
    line += format_value(static_cast<float>(sw.sweepStep), Width::Narrow, si) + hz + " Delta    (" +
            format_int(sw.sweepCount, 3) + ")";
  }
  con.write(u, line);
  con.write(u, "0 Zero-db reference voltage: " + format_value(s.sweep.zeroDbReference, Width::Medium, si) +
                   std::string(s.config.voltage_unit_label()));
}
