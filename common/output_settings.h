// Where and how output goes: the unit, the output mode and quantity of the last table or plot,
// the printer's page layout and the plot's limits and form.
#ifndef CIRQ_COMMON_OUTPUT_SETTINGS_H
#define CIRQ_COMMON_OUTPUT_SETTINGS_H

#include <cstdint>

#include "common/console.h"

// What the last output command asked for; a solution file keeps both as these numbers.
enum class OutputMode : std::int16_t { None = 0, Table = 1, Plot = 2 };
enum class Quantity : std::int16_t {
  None = 0,
  FrequencyResponse = 1,
  Impedance = 2,
  Spectrum = 3,  // the three of the separate waveform program
  Time = 4,
  Envelope = 5,
};

struct OutputSettings {
  // The unit of the command being run, and the one on and off select for every prompt.
  Unit currentOutput = Unit::Screen;
  Unit selectedOutput = Unit::Screen;
  OutputMode outputMode = OutputMode::None;
  Quantity quantityCode = Quantity::None;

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
