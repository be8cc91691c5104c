// The generated configuration file and built-in table unscramble to the source image.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <sstream>

#include "common/config_image.h"
#include "common/config_layout.h"
#include "common/scramble.h"
#include "config_tool/config_source.h"

namespace cl = config_layout;

namespace {

#include "config_table.inc"

// Binary mode keeps the scrambled bytes untranslated. A file that cannot be opened gives an empty
// string, which the size and load assertions then report.
std::string read_text(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// EXPECT rather than ASSERT, because an ASSERT can only stand in a function returning void. After
// a failure the partly filled image is still returned, and the test goes on to compare it.
std::vector<std::uint8_t> source_image(Coprocessor c) {
  std::vector<std::uint8_t> image;
  std::string error;
  EXPECT_TRUE(build_image_from_source(read_text(std::string(CIRQ_SOURCE_DIR) + "/config_tool/config_image.txt"), c,
                                      image, error))
      << error;
  return image;
}

// Joins the bytes of count records, two digits each with the high nibble first: "0A1F" gives 10
// and 31.
std::vector<std::uint8_t> from_hex(const char* const* records, std::size_t count) {
  std::vector<std::uint8_t> bytes;
  for (std::size_t r = 0; r < count; ++r) {
    const std::string hex = records[r];
    for (std::size_t k = 0; k + 1 < hex.size(); k += 2) bytes.push_back(static_cast<std::uint8_t>(std::stoi(hex.substr(k, 2), nullptr, 16)));
  }
  return bytes;
}

TEST(ConfigImage, RunFolderFileUnscramblesToTheSource) {
  const std::string cfg = read_text(std::string(CIRQ_RUN_DIR) + "/CIRQ.CFG");
  ASSERT_EQ(cfg.size(), cl::FILE_SIZE);
  std::vector<std::uint8_t> bytes(cfg.begin(), cfg.end());
  // The build step scrambles with this same function, so the comparison holds only while a second
  // pass undoes the first.
  scramble(bytes.data(), bytes.size());
  EXPECT_EQ(bytes, source_image(Coprocessor::Present));
}

TEST(ConfigImage, BuiltInTableAndRecord127Alternatives) {
  // The table is made from the coprocessor image, so its record 127 already holds that variant.
  // Both alternatives are still laid over it while scrambled, as build_config_file does. This
  // shows that one scrambled record can be exchanged without disturbing the other 173.
  std::vector<std::uint8_t> table = from_hex(BUILT_IN_RECORDS, cl::RECORD_COUNT);
  ASSERT_EQ(table.size(), cl::FILE_SIZE);
  for (const char* record : {RECORD_WITH_COPROCESSOR, RECORD_WITHOUT_COPROCESSOR}) {
    // The address of the loop variable serves as an array of one record.
    const std::vector<std::uint8_t> alt = from_hex(&record, 1);
    ASSERT_EQ(alt.size(), cl::RECORD_SIZE);
    std::vector<std::uint8_t> image = table;
    std::copy(alt.begin(), alt.end(), image.begin() + cl::VARIANT_OFFSET);
    scramble(image.data(), image.size());
    EXPECT_EQ(image, source_image(record == RECORD_WITH_COPROCESSOR ? Coprocessor::Present : Coprocessor::Absent));
  }
}

TEST(ConfigImage, EveryFileCirqcfgWritesIsSound) {
  for (const Coprocessor c : {Coprocessor::Present, Coprocessor::Absent}) {
    // These bytes come from the source text, not from the built-in table; the test before this one
    // ties the two together.
    std::vector<std::uint8_t> file = source_image(c);
    scramble(file.data(), file.size());
    ConfigData config;
    EXPECT_TRUE(load_config(file, config)) << (c == Coprocessor::Present ? "with" : "without") << " coprocessor";
  }
}

TEST(ConfigImage, IncompleteOrOverlongSourceIsRefused) {
  std::vector<std::uint8_t> image;
  std::string error;
  // The line itself is valid, so the refusal comes from the completeness check after the last
  // line, whose message has the word looked for below.
  EXPECT_FALSE(build_image_from_source("prompt 1 = \" x\"\n", Coprocessor::Present, image, error));
  EXPECT_NE(error.find("missing"), std::string::npos) << error;
  const std::string source = read_text(std::string(CIRQ_SOURCE_DIR) + "/config_tool/config_image.txt");
  EXPECT_FALSE(build_image_from_source(source + "warning_word = \"TOO LONG!\"\n", Coprocessor::Present, image, error));
  EXPECT_FALSE(build_image_from_source(source + "unit 11 = \"X\"\n", Coprocessor::Present, image, error));
}

// The voltage-source texts of a configuration.
std::string source_texts(const ConfigData& c) {
  std::string t;
  // Type words 22 to 25 and source entries 1 to 4 describe the same four voltage sources. The bars
  // keep a character that slipped from one entry into the next from comparing equal.
  for (std::size_t k = 22; k <= 25; ++k) {
    t += c.typeWords[k].word.str() + c.typeWords[k].code2.str() + c.typeWords[k].code1 + "|";
  }
  for (std::size_t k = 1; k <= 4; ++k) t += c.sourcePrompts[k].str() + c.sourceUnits[k].str() + "|";
  return t;
}

TEST(ConfigImage, FileWithoutTheSourceBlockGetsTheBuiltInTexts) {
  const std::string cfg = read_text(std::string(CIRQ_RUN_DIR) + "/CIRQ.CFG");
  const std::vector<std::uint8_t> whole(cfg.begin(), cfg.end());
  ConfigData shipped;
  // The bytes go in as read, still scrambled: load_config undoes that itself.
  ASSERT_TRUE(load_config(whole, shipped));
  EXPECT_EQ(shipped.typeWords[22].word.str(), "VAC");
  EXPECT_EQ(shipped.sourcePrompts[4].trimmed(), " Transresistance (Ohm), controlling branch:");
  // A file as written before the block, or with other bytes where the block would be.
  for (std::size_t size : {cl::IMAGE_SIZE, cl::BASE_FILE_SIZE, cl::FILE_SIZE}) {
    std::vector<std::uint8_t> older(whole.begin(), whole.begin() + static_cast<long>(size));
    // One changed bit in the tag leaves the size right but the block unrecognised, so the
    // full-length file must fall back like the two short ones.
    if (size == cl::FILE_SIZE) older[cl::BLOCK_TAG] ^= 1;
    ConfigData config;
    ASSERT_TRUE(load_config(older, config)) << size;
    EXPECT_EQ(source_texts(config), source_texts(shipped)) << size;
    // Prompt 12 and type word 21, the last one before the block, must still come from the older
    // file itself.
    EXPECT_EQ(config.promptTable[12], shipped.promptTable[12]) << size;
    EXPECT_EQ(config.typeWords[21].code1, shipped.typeWords[21].code1) << size;
  }
  // The block is read, not replaced by the built-in texts: a changed source shows.
  std::string source = read_text(std::string(CIRQ_SOURCE_DIR) + "/config_tool/config_image.txt");
  const std::string from = "source_prompt 2 = \" DC voltage (V):\"";
  // Stops the test if the wording in the source has changed; replace would throw on a position of
  // npos.
  ASSERT_NE(source.find(from), std::string::npos);
  source.replace(source.find(from), from.size(), "source_prompt 2 = \" Battery, V:\"");
  std::vector<std::uint8_t> bytes;
  std::string error;
  ASSERT_TRUE(build_image_from_source(source, Coprocessor::Present, bytes, error)) << error;
  scramble(bytes.data(), bytes.size());
  ConfigData changed;
  ASSERT_TRUE(load_config(bytes, changed));
  EXPECT_EQ(changed.sourcePrompts[2].trimmed(), " Battery, V:");
}

}  // namespace
