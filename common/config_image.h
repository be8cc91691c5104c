// The configuration image: the wording and constants CIRQ takes from CIRQ.CFG at start-up.
#ifndef CIRQ_COMMON_CONFIG_IMAGE_H
#define CIRQ_COMMON_CONFIG_IMAGE_H

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "common/fixed_text.h"

// The suffix letters of number entry and value display, indexed 1..11 (slot 0 unused).
struct SuffixTable {
  std::array<char, 12> letters{};
  std::array<std::int16_t, 12> powers{};
  std::array<float, 12> thresholds{};  // descending
};

// One entry of the type-word table: a 3-character word, a 2-character and a 1-character code.
struct TypeWord {
  FixedText<3> word;
  FixedText<2> code2;
  char code1 = ' ';
};

// The units the circuit editor shows after a value, as the image numbers its unit texts.
enum class EditorUnit {
  Resistance = 1,
  Capacitance,
  Inductance,
  Source,
  Phase,
  Transconductance,  // the voltage-controlled source's gain
};

struct ConfigData {
  std::array<FixedText<48>, 26> promptTable;  // 1..25; texts 1 to 3 cut to 32 characters
  std::array<FixedText<3>, 11> unitLabels;    // 1..10
  FixedText<8> promptText;                    // the first 7 characters are the command prompt
  FixedText<8> printerPromptText;
  FixedText<8> warningWord;
  std::array<FixedText<8>, 4> fileKindWord;  // 1..3
  std::array<char, 9> progressCharacters{};  // 1..8
  SuffixTable suffixes;
  FixedText<61> plotRowTemplate;
  FixedText<61> plotRuler;
  FixedText<48> dataDirectory;  // initial data directory
  FixedText<18> messageSuffix;
  std::array<FixedText<4>, 17> memberLabels;  // 1..16: entry 4 * kind + position - 3
  std::array<TypeWord, 26> typeWords;         // 1..25: 22..25 the voltage sources
  float degreesPerRadian = 0.0f;
  float fullTurn = 0.0f;
  float quarterTurn = 0.0f;
  float plotRangeDefault = 0.0f;
  FixedText<1130> banner;
  // The voltage sources V, VDC, E and H (types 22..25), entries 1..4: from the block appended
  // to the image, or built in when the file has none.
  std::array<FixedText<48>, 5> sourcePrompts;
  std::array<FixedText<3>, 5> sourceUnits;

  // The value prompt of a branch type entered by itself (1..13 or 22..25).
  const FixedText<48>& value_prompt_text(int t) const {
    return t >= 22 ? sourcePrompts[static_cast<std::size_t>(t - 21)] : promptTable[static_cast<std::size_t>(t)];
  }

  // The named unit labels (slots of the unit-label table).
  std::string_view inductance_unit_label() const { return unitLabels[1].view(); }
  std::string_view capacitance_unit_label() const { return unitLabels[2].view(); }
  std::string_view voltage_unit_label() const { return unitLabels[3].view(); }
  std::string_view impedance_unit_label() const { return unitLabels[4].view(); }
  std::string_view source_unit_label() const { return unitLabels[5].view(); }
  std::string_view phase_unit_label() const { return unitLabels[6].view(); }
  std::string_view transconductance_unit_label() const { return unitLabels[7].view(); }
  std::string_view delay_unit_label() const { return unitLabels[8].view(); }
  std::string_view frequency_unit_label() const { return unitLabels[9].view(); }
  std::string_view level_unit_label() const { return unitLabels[10].view(); }
  // The unit texts of the circuit editor (UnitTexts 1..6).
  std::string_view unit_text(EditorUnit unit) const {
    static constexpr int SLOT[7] = {0, 4, 2, 1, 5, 6, 7};
    return unitLabels[SLOT[static_cast<int>(unit)]].view();
  }
};

// Unscrambles the first 3228 bytes of a configuration file and distributes the image into
// config, and the voltage-source block after the first 3240 bytes where the file has it (else
// the built-in texts). False when the file is shorter than 3228 bytes or the image (or the
// block it has) is not sound: it then counts as unreadable.
bool load_config(const std::vector<std::uint8_t>& file_bytes, ConfigData& config);

// True when an unscrambled image and what was distributed from it are fit to compute with:
// its text regions hold printable characters, the four constants are finite and not zero,
// 180/pi, 2 pi and pi/2 are within a millionth of their values, the plot range default is at
// least 1E+20, the display thresholds are positive and descend, and the suffix letters are
// distinct with powers descending by 3 in table order (an entry with no letter at power 0).
bool image_is_sound(const std::uint8_t* image, const ConfigData& config);

// Distributes an unscrambled image of 3228 bytes.
void distribute_image(const std::uint8_t* image, ConfigData& config);
// Distributes the voltage-source block of an unscrambled file of 3480 bytes. False, with
// nothing changed, when the block's tag is not there.
bool distribute_source_block(const std::uint8_t* file, ConfigData& config);
// True when the texts of the voltage-source block of an unscrambled file are printable.
bool source_block_is_sound(const std::uint8_t* file);
// The built-in texts of the voltage sources, for a file written before they existed.
void use_built_in_source_texts(ConfigData& config);

// A real number in a fixed-width field, as formatted input reads it: blanks ignored, an implied
// decimal count for a field without a point, and a scale factor for a field without exponent.
double read_real_field(std::string_view field, int implied_decimals, int scale_factor);
// An integer in a fixed-width field; blanks ignored.
long read_int_field(std::string_view field);

#endif  // CIRQ_COMMON_CONFIG_IMAGE_H
