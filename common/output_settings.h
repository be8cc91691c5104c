// Where and how output goes: the unit, the output mode and quantity of the last table or plot,
// the printer's page layout and the plot's limits and form.
#ifndef CIRQ_COMMON_OUTPUT_SETTINGS_H
#define CIRQ_COMMON_OUTPUT_SETTINGS_H

#include <cstdint>

#include "common/console.h"

struct OutputSettings {
  // The unit of the command being run, and the one on and off select for every prompt.
  Unit currentOutput = Unit::Screen;
  Unit selectedOutput = Unit::Screen;
  std::int16_t outputMode = 0;    // 1 table, 2 plot
  std::int16_t quantityCode = 0;  // 1 frequency response, 2 impedance, 3 spectrum, 4 time, 5 envelope

  // Printer pages.
  std::int16_t topMargin = 3;
  std::int16_t leftMargin = 5;
  std::int16_t linesPerPage = 51;

  // Plots.
  float phasePlotLower = -180.0f;
  float phasePlotUpper = 180.0f;
  bool polarForm = true;
};

#endif  // CIRQ_COMMON_OUTPUT_SETTINGS_H
