// Unscrambling and distribution of the configuration image.
#include "common/config_image.h"

#include <cctype>
#include <cmath>
#include <numbers>
#include <string>

#include "common/config_layout.h"
#include "common/scramble.h"

namespace cl = config_layout;

namespace {

// The view points into the image and copies nothing, so it is good only while the buffer lives. No
// bounds are checked: the offsets and widths must fit the buffer the caller has.
std::string_view region(const std::uint8_t* image, std::size_t offset, std::size_t width) {
  return std::string_view(reinterpret_cast<const char*>(image) + offset, width);
}

}  // namespace

// Characters other than digits and the minus sign are skipped, so a blank field reads as 0 and "
// -12" as -12. A minus counts wherever it stands. Overflow is not checked; the one caller here
// passes 4-character fields.
long read_int_field(std::string_view field) {
  long value = 0;
  int sign = 1;
  for (char c : field) {
    if (c == '-') sign = -1;
    if (c >= '0' && c <= '9') value = value * 10 + (c - '0');
  }
  return sign * value;
}

// Collects the mantissa digits without their point and tracks the power of ten separately, so the
// value is digits x 10^scale. "1.5-03" gives digits 15 and scale -1 - 3 = -4, hence 0.0015.
double read_real_field(std::string_view field, int implied_decimals, int scale_factor) {
  std::string digits;  // mantissa digits, blanks dropped
  int sign = 1;
  int point_digits = -1;  // digits after the point; -1: no point
  bool has_exponent = false;
  long exponent = 0;
  int exponent_sign = 1;
  bool in_exponent = false;
  bool seen_mantissa_sign = false;
  for (char c : field) {
    if (c == ' ') continue;
    if (!in_exponent) {
      // Only the first sign, ahead of any digit or point, belongs to the mantissa; a later one
      // starts the exponent.
      if ((c == '+' || c == '-') && digits.empty() && point_digits < 0 && !seen_mantissa_sign) {
        sign = c == '-' ? -1 : 1;
        seen_mantissa_sign = true;
      } else if (c >= '0' && c <= '9') {
        digits += c;
        if (point_digits >= 0) ++point_digits;
      } else if (c == '.') {
        point_digits = 0;
      } else if (c == 'E' || c == 'e' || c == 'D' || c == 'd') {
        in_exponent = true;
        has_exponent = true;
      } else if (c == '+' || c == '-') {  // exponent written without its letter, as 1.5-03
        in_exponent = true;
        has_exponent = true;
        exponent_sign = c == '-' ? -1 : 1;
      }
    } else {
      if (c == '+' || c == '-') {
        exponent_sign = c == '-' ? -1 : 1;
      } else if (c >= '0' && c <= '9') {
        exponent = exponent * 10 + (c - '0');
      }
    }
  }
  // std::stod throws on an empty string, so a field without mantissa digits is taken as 0 here.
  double mantissa = digits.empty() ? 0.0 : std::stod(digits);
  // A written point overrides the implied decimals: with implied_decimals 1, "15" starts from
  // scale -1, and so does "1.5".
  int scale = point_digits >= 0 ? -point_digits : -implied_decimals;
  if (has_exponent) {
    scale += static_cast<int>(exponent_sign * exponent);
  } else {
    // The scale factor applies only to a field without an exponent. With a factor of 1, "1.5"
    // becomes 15 x 10^-2 = 0.15, while "1.5E0" stays 1.5.
    scale -= scale_factor;
  }
  return sign * mantissa * std::pow(10.0, scale);
}

namespace {

// The text regions of the image: every character of them is printable.
struct Region {
  std::size_t offset;
  std::size_t width;
};
// The unit labels are absent because their entries are 4 bytes apart with only 3 bytes used;
// image_is_sound checks them in a loop of its own. The suffix letters and progress characters are
// covered through WORK_TEXT.
constexpr Region TEXT_REGIONS[] = {
    {cl::PROMPT_TABLE, cl::PROMPT_COUNT * cl::PROMPT_WIDTH},
    {cl::PROMPT_TEXT, 8},
    {cl::PRINTER_PROMPT_TEXT, 8},
    {cl::WARNING_WORD, 8},
    {cl::FILE_KIND_WORDS, 3 * 8},
    {cl::WORK_TEXT, cl::WORK_TEXT_WIDTH},
    {cl::PLOT_ROW_TEMPLATE, cl::PLOT_WIDTH},
    {cl::PLOT_RULER, cl::PLOT_WIDTH},
    {cl::DATA_DIRECTORY, 48},
    {cl::MESSAGE_SUFFIX, cl::MESSAGE_SUFFIX_WIDTH},
    {cl::MEMBER_LABELS, 4 * cl::MEMBER_LABEL_COUNT},
    {cl::TYPE_WORDS, 3 * cl::TYPE_WORD_COUNT},
    {cl::TYPE_CODES2, 2 * cl::TYPE_WORD_COUNT},
    {cl::TYPE_CODES1, cl::TYPE_WORD_COUNT},
    {cl::SUFFIX_POWERS, 4 * cl::SUFFIX_COUNT},
    {cl::DISPLAY_THRESHOLDS, 6 * cl::SUFFIX_COUNT},
    {cl::CONSTANTS, 4 * cl::CONSTANT_WIDTH},
    {cl::BANNER, cl::BANNER_SHOWN},
};

bool finite_non_zero(float v) { return std::isfinite(v) && v != 0.0f; }

// Within a millionth of the value it stands for: a digit changed, a sign lost or a factor of ten
// would turn every phase the program shows.
bool near(float constant, double value) { return std::fabs(constant - value) <= 1e-6 * value; }

// Distinct letters whose powers descend by 3 in table order, as cirqcfg writes them: a letter
// given twice, or a power out of its place, would read a typed value wrongly. An entry with no
// letter has power 0 (the interval of 1 to 1000, and the last entry).
bool suffixes_are_sound(const SuffixTable& suffixes) {
  for (std::size_t k = 1; k <= cl::SUFFIX_COUNT; ++k) {
    const char letter = suffixes.letters[k];
    const int power = suffixes.powers[k];
    if (letter == ' ') {
      if (power != 0) return false;
      // Only a last entry without a letter escapes the step of 3, since its power 0 need not
      // follow the one before it. A blank entry further up must still fit: 3, 0, -3 passes, 3, 0,
      // -6 does not.
      if (k == cl::SUFFIX_COUNT) continue;
    }
    if (k > 1 && power != suffixes.powers[k - 1] - 3) return false;
    for (std::size_t j = 1; j < k; ++j) {
      if (letter != ' ' && suffixes.letters[j] == letter) return false;
    }
  }
  return true;
}

}  // namespace

// Needs the image already unscrambled and config already filled from it by distribute_image: texts
// are checked as raw bytes, numbers as they were parsed.
bool image_is_sound(const std::uint8_t* image, const ConfigData& config) {
  for (const Region& r : TEXT_REGIONS) {
    for (std::size_t k = r.offset; k < r.offset + r.width; ++k) {
      if (image[k] < 0x20 || image[k] > 0x7e) return false;
    }
  }
  for (std::size_t k = 1; k <= cl::UNIT_LABEL_COUNT; ++k) {
    for (std::size_t c = 0; c < 3; ++c) {
      // The fourth byte of each entry is not tested, as distribute_image does not take it either.
      const std::uint8_t b = image[cl::UNIT_LABELS + 4 * (k - 1) + c];
      if (b < 0x20 || b > 0x7e) return false;
    }
  }
  for (const float constant : {config.degreesPerRadian, config.fullTurn, config.quarterTurn, config.plotRangeDefault}) {
    // Finiteness matters most for plotRangeDefault: an infinite value would pass the lower limit
    // of 1e20 tested further down.
    if (!finite_non_zero(constant)) return false;
  }
  // The tolerance is relative: fullTurn may be off by about 6.3e-6, well above the rounding of a
  // float, so a correctly written constant passes.
  if (!near(config.degreesPerRadian, 180.0 / std::numbers::pi) ||
      !near(config.fullTurn, 2.0 * std::numbers::pi) ||
      !near(config.quarterTurn, std::numbers::pi / 2.0)) {
    return false;
  }
  // The start of the search for a plot's limits lies beyond any value the plot can meet.
  if (!(config.plotRangeDefault >= 1e20f)) return false;
  if (!suffixes_are_sound(config.suffixes)) return false;
  // The display takes the intervals between descending thresholds.
  for (std::size_t k = 1; k <= cl::SUFFIX_COUNT; ++k) {
    const float t = config.suffixes.thresholds[k];
    if (!(std::isfinite(t) && t > 0.0f)) return false;
    // Equal thresholds are refused too, as they would leave an empty interval between them.
    if (k > 1 && !(t < config.suffixes.thresholds[k - 1])) return false;
  }
  return true;
}

// A file shorter than the image returns false with config untouched. After that config is filled
// whatever the result, so on false the caller must not use what it holds.
bool load_config(const std::vector<std::uint8_t>& file_bytes, ConfigData& config) {
  if (file_bytes.size() < cl::IMAGE_SIZE) return false;
  // A length between the two sizes counts as an image without the source block, and bytes beyond
  // FILE_SIZE are ignored.
  const std::size_t size = file_bytes.size() >= cl::FILE_SIZE ? cl::FILE_SIZE : cl::IMAGE_SIZE;
  std::vector<std::uint8_t> image(file_bytes.begin(), file_bytes.begin() + static_cast<std::ptrdiff_t>(size));
  scramble(image.data(), image.size());
  distribute_image(image.data(), config);
  // A damaged file is refused rather than computed with: a constant read as 0 turns every
  // solve into an analysis error.
  bool sound = image_is_sound(image.data(), config);
  // The size is tested first because the tag lies in the part a shorter image lacks. A missing tag
  // is no error and selects the built-in texts; a tagged block with an unprintable byte makes the
  // load fail, with no fallback.
  if (size == cl::FILE_SIZE && distribute_source_block(image.data(), config)) {
    sound = sound && source_block_is_sound(image.data());
  } else {
    use_built_in_source_texts(config);
  }
  return sound;
}

// Needs FILE_SIZE unscrambled bytes. The tag is compared before anything is stored, so false
// leaves config unchanged.
bool distribute_source_block(const std::uint8_t* file, ConfigData& config) {
  if (region(file, cl::BLOCK_TAG, cl::BLOCK_TAG_WIDTH) != cl::BLOCK_TAG_TEXT) return false;
  for (std::size_t k = 0; k < cl::SOURCE_TYPE_COUNT; ++k) {
    TypeWord& w = config.typeWords[cl::FIRST_SOURCE_TYPE_WORD + k];
    w.word = region(file, cl::SOURCE_TYPE_WORDS + 3 * k, 3);
    w.code2 = region(file, cl::SOURCE_TYPE_CODES2 + 2 * k, 2);
    w.code1 = static_cast<char>(file[cl::SOURCE_TYPE_CODES1 + k]);
    config.sourceUnits[k + 1] = region(file, cl::SOURCE_UNITS + 4 * k, 3);
    config.sourcePrompts[k + 1] = region(file, cl::SOURCE_PROMPTS + cl::PROMPT_WIDTH * k, cl::PROMPT_WIDTH);
  }
  return true;
}

// Covers every byte after the tag, including the fourth byte of each unit entry, which is not
// copied.
bool source_block_is_sound(const std::uint8_t* file) {
  for (std::size_t k = cl::BLOCK + cl::BLOCK_TAG_WIDTH; k < cl::BLOCK + cl::BLOCK_SIZE; ++k) {
    if (file[k] < 0x20 || file[k] > 0x7e) return false;
  }
  return true;
}

void use_built_in_source_texts(ConfigData& config) {
  // The texts the shipped CIRQ.CFG carries (config_image.txt).
  struct Source {
    const char* word;
    const char* code2;
    char code1;
    const char* unit;
    const char* prompt;
  };
  // The row order fixes the slots: VAC goes to typeWords[FIRST_SOURCE_TYPE_WORD] and to entry 1 of
  // sourceUnits and sourcePrompts, and the others follow. It must match the order of the entries
  // in the file's block.
  static constexpr Source BUILT_IN[cl::SOURCE_TYPE_COUNT] = {
      {"VAC", "V ", 'V', "V", " AC voltage (V), phase (deg):"},
      {"VDC", "vd", 'v', "V", " DC voltage (V):"},
      {"VCV", "E ", 'E', "", " Voltage gain, controlling branch:"},
      {"HCV", "H ", 'H', "Ohm", " Transresistance (Ohm), controlling branch:"},
  };
  for (std::size_t k = 0; k < cl::SOURCE_TYPE_COUNT; ++k) {
    TypeWord& w = config.typeWords[cl::FIRST_SOURCE_TYPE_WORD + k];
    w.word = BUILT_IN[k].word;
    w.code2 = BUILT_IN[k].code2;
    w.code1 = BUILT_IN[k].code1;
    config.sourceUnits[k + 1] = BUILT_IN[k].unit;
    config.sourcePrompts[k + 1] = BUILT_IN[k].prompt;
  }
}

// The tables in config count from 1 and the image from 0, hence the k - 1 in the offsets. Nothing
// is validated here; image_is_sound does that afterwards.
void distribute_image(const std::uint8_t* image, ConfigData& config) {
  for (std::size_t k = 1; k <= cl::PROMPT_COUNT; ++k) {
    config.promptTable[k] = region(image, cl::PROMPT_TABLE + (k - 1) * cl::PROMPT_WIDTH, cl::PROMPT_WIDTH);
  }
  for (std::size_t k = 1; k <= cl::UNIT_LABEL_COUNT; ++k) {
    config.unitLabels[k] = region(image, cl::UNIT_LABELS + (k - 1) * 4, 3);
  }
  config.promptText = region(image, cl::PROMPT_TEXT, 8);
  config.printerPromptText = region(image, cl::PRINTER_PROMPT_TEXT, 8);
  config.dataDirectory = region(image, cl::DATA_DIRECTORY, 48);
  config.messageSuffix = region(image, cl::MESSAGE_SUFFIX, cl::MESSAGE_SUFFIX_WIDTH);
  config.plotRuler = region(image, cl::PLOT_RULER, cl::PLOT_WIDTH);
  config.plotRowTemplate = region(image, cl::PLOT_ROW_TEMPLATE, cl::PLOT_WIDTH);

  // One text serves two tables: its first 8 characters are the progress characters, and the suffix
  // letters start at index 10.
  const std::string_view work = region(image, cl::WORK_TEXT, cl::WORK_TEXT_WIDTH);
  for (std::size_t k = 1; k <= cl::SUFFIX_COUNT; ++k) {
    config.suffixes.powers[k] = static_cast<std::int16_t>(
        read_int_field(region(image, cl::SUFFIX_POWERS + 4 * (k - 1), 4)));
    config.suffixes.thresholds[k] = static_cast<float>(
        read_real_field(region(image, cl::DISPLAY_THRESHOLDS + 6 * (k - 1), 6), 1, 1));
    config.suffixes.letters[k] = work[10 + k - 1];
    if (k <= 8) config.progressCharacters[k] = work[k - 1];
  }

  // The constants: a 20-character text and 4 blanks, read with 15 implied decimals and scale 1.
  float* constants[4] = {&config.degreesPerRadian, &config.fullTurn, &config.quarterTurn,
                         &config.plotRangeDefault};
  for (std::size_t j = 1; j <= 4; ++j) {
    // With no exponent the scale factor divides by ten, so "62.831853" reads as 6.2831853. The
    // reader skips the added blanks.
    const std::string field =
        std::string(region(image, cl::CONSTANTS + cl::CONSTANT_WIDTH * (j - 1), cl::CONSTANT_WIDTH)) + "    ";
    *constants[j - 1] = static_cast<float>(read_real_field(field, 15, 1));
    if (j <= 3) {
      config.fileKindWord[j] = region(image, cl::FILE_KIND_WORDS + 8 * (j - 1), 8);
      // Blanks columns 33 to 48 of the first three prompts, so this must run after the loop that
      // fills promptTable.
      for (std::size_t c = 33; c <= 48; ++c) config.promptTable[j].col(c) = ' ';
    }
  }
  config.warningWord = region(image, cl::WARNING_WORD, 8);

  for (std::size_t k = 1; k <= cl::MEMBER_LABEL_COUNT; ++k) {
    config.memberLabels[k] = region(image, cl::MEMBER_LABELS + 4 * (k - 1), 4);
  }
  for (std::size_t k = 1; k <= cl::TYPE_WORD_COUNT; ++k) {
    config.typeWords[k].word = region(image, cl::TYPE_WORDS + 3 * (k - 1), 3);
    config.typeWords[k].code2 = region(image, cl::TYPE_CODES2 + 2 * (k - 1), 2);
    config.typeWords[k].code1 = static_cast<char>(image[cl::TYPE_CODES1 + (k - 1)]);
  }
  config.banner = region(image, cl::BANNER, cl::BANNER_WIDTH);
}
