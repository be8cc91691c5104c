// Solution tables.
#include "output/solution_table.h"

#include <string>
#include <string_view>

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
  // Built in place, one field after another: a table is hundreds of rows.
  std::string row;
  row.reserve(80);
  const auto put = [&row](const auto&... pieces) { (row.append(pieces), ...); };
  // A field with no value to show (no level of a zero voltage, an overflowed result) is
  // filled with asterisks, as a value too wide for its field is.
  const auto shown = [&](int array, float v, Width w) {
    return d.present(array, i) ? value(s, v, w) : std::string(static_cast<std::size_t>(w), '*');
  };
  // A two-decimal field, written in place.
  char field[16];
  const auto fixed = [&](int array, float v, int width) {
    if (!d.present(array, i)) return std::string_view("****************", static_cast<std::size_t>(width));
    put_fixed(field, without_negative_zero(v, 2), width, 2);
    return std::string_view(field, static_cast<std::size_t>(width));
  };
  put(value(s, s.sweep.frequencyList[i], Width::Wide), cf.frequencyUnitLabel());
  if (kind == 1) {
    put(shown(4, d.array4[i], Width::Medium), cf.voltageUnitLabel());
    put(fixed(1, d.array1[i], 8), " db");
    put(fixed(2, d.array2[i], 10), " ", cf.phaseUnitLabel());
    // The first frequency has no neighbour below it, hence no group delay; nor has a pair
    // of frequencies one of which has no voltage.
    if (i < 2) {
      put("  ");
    } else if (!d.present(3, i)) {
      row.append(static_cast<std::size_t>(Width::Medium) + cf.delayUnitLabel().size(), ' ');
    } else {
      put(value(s, d.array3[i], Width::Medium), cf.delayUnitLabel());
    }
  } else {
    const std::string_view ohm = cf.impedanceUnitLabel();
    put(shown(1, d.array1[i], Width::Narrow), ohm, " ");
    put(fixed(2, d.array2[i], 8), " ", cf.phaseUnitLabel(), " ");
    put(shown(3, d.array3[i], Width::Narrow), ohm, " ");
    put(shown(4, d.array4[i], Width::Narrow), ohm);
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
