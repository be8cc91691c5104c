// Where each region lies in the configuration image (0-based byte offsets), shared by CIRQ's
// start-up, the configuration program and the build step that makes the image.
#ifndef CIRQ_COMMON_CONFIG_LAYOUT_H
#define CIRQ_COMMON_CONFIG_LAYOUT_H

#include <cstddef>

namespace config_layout {

constexpr std::size_t IMAGE_SIZE = 3228;  // the image every CIRQ reads
constexpr std::size_t BASE_FILE_SIZE = 3240;  // the file before the voltage-source block
constexpr std::size_t RECORD_SIZE = 20;
// The voltage-source block, appended after the first 3240 bytes in 12 more records and
// scrambled on with the same key stream; a file without it is given the built-in texts.
constexpr std::size_t BLOCK = BASE_FILE_SIZE;
constexpr std::size_t BLOCK_SIZE = 240;
constexpr std::size_t FILE_SIZE = BASE_FILE_SIZE + BLOCK_SIZE;  // what CIRQCFG writes
constexpr std::size_t RECORD_COUNT = FILE_SIZE / RECORD_SIZE;   // 174
constexpr std::size_t VARIANT_RECORD = 127;  // 1-based; bytes 2520..2539 depend on the coprocessor
constexpr std::size_t VARIANT_OFFSET = (VARIANT_RECORD - 1) * RECORD_SIZE;

constexpr std::size_t PROMPT_TABLE = 0;  // 25 texts of 48
constexpr std::size_t PROMPT_COUNT = 25;
constexpr std::size_t PROMPT_WIDTH = 48;
constexpr std::size_t UNIT_LABELS = 1204;  // 10 slots of 4, 3 characters used
constexpr std::size_t UNIT_LABEL_COUNT = 10;
constexpr std::size_t PROMPT_TEXT = 1248;          // 8
constexpr std::size_t PRINTER_PROMPT_TEXT = 1256;  // 8
constexpr std::size_t WARNING_WORD = 1264;         // 8
constexpr std::size_t FILE_KIND_WORDS = 1272;      // 3 of 8
constexpr std::size_t WORK_TEXT = 1296;            // 48: progress 1..8, suffix letters 11..21
constexpr std::size_t WORK_TEXT_WIDTH = 48;
constexpr std::size_t PLOT_ROW_TEMPLATE = 1440;  // 61
constexpr std::size_t PLOT_RULER = 1502;         // 61
constexpr std::size_t PLOT_WIDTH = 61;
constexpr std::size_t DATA_DIRECTORY = 1564;  // 48
constexpr std::size_t MESSAGE_SUFFIX = 1612;  // 18
constexpr std::size_t MESSAGE_SUFFIX_WIDTH = 18;
constexpr std::size_t MEMBER_LABELS = 1630;  // 16 of 4
constexpr std::size_t MEMBER_LABEL_COUNT = 16;
constexpr std::size_t TYPE_WORDS = 1694;  // 21 of 3
constexpr std::size_t TYPE_CODES2 = 1758;  // 21 of 2
constexpr std::size_t TYPE_CODES1 = 1800;  // 21 of 1
constexpr std::size_t TYPE_WORD_COUNT = 21;
constexpr std::size_t SUFFIX_POWERS = 1822;       // 11 integer texts of 4
constexpr std::size_t DISPLAY_THRESHOLDS = 1866;  // 11 real texts of 6
constexpr std::size_t SUFFIX_COUNT = 11;
constexpr std::size_t CONSTANTS = 1932;  // 4 real texts of 20
constexpr std::size_t CONSTANT_WIDTH = 20;
constexpr std::size_t BANNER = 2032;  // 1130, of which 1126 are shown
constexpr std::size_t BANNER_WIDTH = 1130;
constexpr std::size_t BANNER_SHOWN = 1126;

// Inside the voltage-source block (offsets from the start of the file).
constexpr std::size_t BLOCK_TAG = BLOCK;  // 8: tells the block from other trailing bytes
constexpr std::size_t BLOCK_TAG_WIDTH = 8;
constexpr char BLOCK_TAG_TEXT[] = "VSOURCE1";
constexpr std::size_t SOURCE_TYPE_WORDS = BLOCK + 8;    // 4 of 3: type-word entries 22..25
constexpr std::size_t SOURCE_TYPE_CODES2 = BLOCK + 20;  // 4 of 2
constexpr std::size_t SOURCE_TYPE_CODES1 = BLOCK + 28;  // 4 of 1
constexpr std::size_t SOURCE_UNITS = BLOCK + 32;        // 4 slots of 4, 3 characters used
constexpr std::size_t SOURCE_PROMPTS = BLOCK + 48;      // 4 of 48: value prompts of 22..25
constexpr std::size_t SOURCE_TYPE_COUNT = 4;
constexpr std::size_t FIRST_SOURCE_TYPE_WORD = 22;
constexpr std::size_t ALL_TYPE_WORDS = TYPE_WORD_COUNT + SOURCE_TYPE_COUNT;  // 25

}  // namespace config_layout

#endif  // CIRQ_COMMON_CONFIG_LAYOUT_H
