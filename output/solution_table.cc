// Solution tables.
#include "output/solution_table.h"

#include <string>

#include "analysis/solution_quantities.h"
#include "circuit/circuit_listing.h"
#include "common/console.h"
#include "common/platform.h"
#include "common/text_format.h"
#include "common/value_display.h"
#include "output/output_job.h"
#include "output/output_texts.h"
#include "session/session_record.h"

namespace {

std::string value(const SessionRecord& s, float v, Width w) {
  return format_value(v, w, s.config.suffixes);
}

}  // namespace

std::string table_row(const SessionRecord& s, int kind, int i) {
  const ConfigData& cf = s.config;
  const DisplayArrays& d = s.display;
  // A field with no value to show (no level of a zero voltage, an overflowed result) is
  // filled with asterisks, as a value too wide for its field is.
  const auto shown = [&](int array, float v, Width w) {
    return d.present(array, i) ? value(s, v, w) : std::string(static_cast<std::size_t>(w), '*');
  };
  const auto fixed = [&](int array, float v, int width) {
    return d.present(array, i) ? format_fixed(without_negative_zero(v, 2), width, 2) : std::string(width, '*');
  };
  std::string row =
      value(s, s.sweep.frequencyList[i], Width::Wide) + std::string(cf.frequencyUnitLabel());
  if (kind == 1) {
    row += shown(4, d.array4[i], Width::Medium) + std::string(cf.voltageUnitLabel());
    row += fixed(1, d.array1[i], 8) + " db";
    row += fixed(2, d.array2[i], 10) + " " + std::string(cf.phaseUnitLabel());
    // The first frequency has no neighbour below it, hence no group delay; nor has a pair
    // of frequencies one of which has no voltage.
    if (i < 2) {
      row += "  ";
    } else if (!d.present(3, i)) {
      row += std::string(static_cast<std::size_t>(Width::Medium) + cf.delayUnitLabel().size(), ' ');
    } else {
      row += value(s, d.array3[i], Width::Medium) + std::string(cf.delayUnitLabel());
    }
  } else {
    const std::string ohm(cf.impedanceUnitLabel());
    row += shown(1, d.array1[i], Width::Narrow) + ohm + " ";
    row += fixed(2, d.array2[i], 8) + " " + std::string(cf.phaseUnitLabel()) + " ";
    row += shown(3, d.array3[i], Width::Narrow) + ohm + " ";
    row += shown(4, d.array4[i], Width::Narrow) + ohm;
  }
  return row;
}

void write_table_pages(SessionRecord& s, Console& con, Platform& sys, OutputJob& job) {
  const Unit u = s.currentOutput;
  const int kind = s.quantityCode;
  std::string underline = "  ";
  for (int k = 0; k < 5; ++k) underline += "-----------  ";
  auto heading = [&] {
    write_summary_header(s, con, sys);
    skipLines(s, con, 2);
    startLine(s, con);
    if (kind == 1) {
      con.write(u, "   Frequency      Output         db      Phase Angle  Group Delay");
    } else {
      con.write(u, "   Frequency    Magnitude   Phase Angle     Z Real    Z Imaginary");
    }
    startLine(s, con);
    con.write(u, underline);
  };
  write_pages(job, s, con, sys, PageClose::Table, heading,
              [&](int i) { return table_row(s, kind, i); });
}

void print_table(SessionRecord& s, Console& con, Platform& sys) {
  OutputJob job = start_job(s, con, s.sweep.sweepCount);
  compute_display_arrays(s);
  write_table_pages(s, con, sys, job);
  if (s.display.overflow) con.say(output_texts::RESULTS_OVERFLOW);
}
