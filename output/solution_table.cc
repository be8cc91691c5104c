// Solution tables.
#include "output/solution_table.h"

#include <string>
#include <string_view>

#include "analysis/solution_quantities.h"
#include "output/circuit_pages.h"
#include "common/console.h"
#include "common/platform.h"
#include "common/text_format.h"
#include "common/value_display.h"
#include "output/output_job.h"
#include "output/output_texts.h"
#include "output/output_records.h"

void append_table_row(std::string& row, const OutputRecords& s, Quantity kind, int i) {
  const ConfigData& cf = s.config;
  const DisplayArrays& d = s.display;
  // Every field written in place at the end of the row: a table is hundreds of rows.
  const auto put = [&row](const auto&... pieces) { (row.append(pieces), ...); };
  // A field with no value to show (no level of a zero voltage, an overflowed result) is
  // filled with asterisks, as a value too wide for its field is.
  const auto shown = [&](const DisplayColumn& column, Width w) {
    if (column.present(i)) {
      append_value(row, column.value[i], w, cf.suffixes);
    } else {
      row.append(static_cast<std::size_t>(w), '*');
    }
  };
  // A two-decimal field.
  const auto fixed = [&](const DisplayColumn& column, int width) {
    const std::size_t at = row.size();
    row.resize(at + static_cast<std::size_t>(width), '*');
    if (column.present(i)) {
      put_fixed(row.data() + at, without_negative_zero(column.value[i], 2), width, 2);
    }
  };
  append_value(row, s.sweep.frequencyList[i], Width::Wide, cf.suffixes);
  put(cf.frequency_unit_label());
  if (kind != Quantity::Impedance) {
    const ResponseView& r = d.response;
    shown(r.volts, Width::Medium);
    put(cf.voltage_unit_label());
    fixed(r.level, 8);
    put(" db");
    fixed(r.phase, 10);
    put(" ", cf.phase_unit_label());
    // The first frequency has no neighbour below it, hence no group delay; nor has a pair
    // of frequencies one of which has no voltage.
    if (i < 2) {
      put("  ");
    } else if (!r.delay.present(i)) {
      row.append(static_cast<std::size_t>(Width::Medium) + cf.delay_unit_label().size(), ' ');
    } else {
      append_value(row, r.delay.value[i], Width::Medium, cf.suffixes);
      put(cf.delay_unit_label());
    }
  } else {
    const ImpedanceView& z = d.impedance;
    const std::string_view ohm = cf.impedance_unit_label();
    shown(z.magnitude, Width::Narrow);
    put(ohm, " ");
    fixed(z.phase, 8);
    put(" ", cf.phase_unit_label(), " ");
    shown(z.real, Width::Narrow);
    put(ohm, " ");
    shown(z.imaginary, Width::Narrow);
    put(ohm);
  }
}

std::string table_row(const OutputRecords& s, Quantity kind, int i) {
  std::string row;
  row.reserve(80);
  append_table_row(row, s, kind, i);
  return row;
}

void write_table_pages(const OutputRecords& s, Console& con, Platform& sys, OutputJob& job) {
  const Unit u = s.output.currentOutput;
  const Quantity kind = s.output.quantityCode;
  const int count = s.sweep.sweepCount;
  std::string underline = "  ";
  for (int k = 0; k < 5; ++k) underline += "-----------  ";
  auto heading = [&] {
    write_summary_header(s, con, sys);
    skipLines(s.output, con, 2);
    startLine(s.output, con);
    if (kind != Quantity::Impedance) {
      con.write(u, "   Frequency      Output         db      Phase Angle  Group Delay");
    } else {
      con.write(u, "   Frequency    Magnitude   Phase Angle     Z Real    Z Imaginary");
    }
    startLine(s.output, con);
    con.write(u, underline);
  };
  write_pages(job, s, con, sys, PageClose::Table, heading, [&](std::string& line, int i) {
    if (i <= count) {
      append_table_row(line, s, kind, i);
    } else {
      line += output_texts::RESULTS_OVERFLOW;
    }
  });
}

void print_table(const OutputRecords& s, Console& con, Platform& sys) {
  compute_display_arrays(s.solution, s.sweep, s.config, s.output.quantityCode, s.display);
  OutputJob job = start_job(s.output, con, printed_rows(s, s.sweep.sweepCount));
  write_job(job, s, con, s.sweep.sweepCount, [&](OutputJob& j) { write_table_pages(s, con, sys, j); });
  if (s.display.overflow) con.say(std::string(output_texts::NOTE_COLOUR) + std::string(output_texts::RESULTS_OVERFLOW));
}
