// Start-up: the configuration file, the banner, the initial values.
#include "session/start_up.h"

#include <gtest/gtest.h>

#include <cmath>
#include <algorithm>
#include <filesystem>
#include <functional>
#include <vector>

#include "common/config_layout.h"
#include "common/scramble.h"
#include "tests/session_fixture.h"

namespace {

using StartUpTest = SessionTest;

// The three records of run_cirq's failure branch, in the order it says them. The tests compare the
// whole log with this list, so one record too many, such as the banner, fails them just as a
// missing one does.
const Records STOPPED = {lit(R"( \e[31m Error...unable to read Configuration File...CIRQ terminated)"),
                         lit(R"( \e[0m\e[37m\e[1m)"), " Stop - Program terminated."};

// The command dia is there to be left unread: a session that got past the configuration would take
// it and leave further records in the log.
TEST_F(StartUpTest, MissingOrShortConfigurationFileStops) {
  std::filesystem::remove("CIRQ.CFG");
  run("dia\n");
  std::vector<std::string> written;
  for (const auto& e : log()) written.push_back(e.text);
  EXPECT_EQ(written, STOPPED);  // nothing read, the screen never cleared

  // Here the file exists but is too short. read_configuration_file turns away content smaller than
  // IMAGE_SIZE, so load_config is not reached.
  write_file("CIRQ.CFG", std::string(3227, 'x'));
  run("dia\n");
  // The list still holds the first run's records and would otherwise grow to six. The comparison
  // also relies on log() giving the records of the latest run alone.
  written.clear();
  for (const auto& e : log()) written.push_back(e.text);
  EXPECT_EQ(written, STOPPED);
}

TEST_F(StartUpTest, AFolderOrAnEndlessDeviceIsNoConfigurationFile) {
  // A folder failed with an uncaught exception; a link to a device that never ends was read
  // until memory ran out. Only the record is read, and any failure is the message, status 0.
  std::filesystem::remove("CIRQ.CFG");
  // A folder can be found under the right name yet not read as a file, so this exercises the
  // failing read rather than the failing size check.
  std::filesystem::create_directory("CIRQ.CFG");
  run("dia\n");
  std::vector<std::string> written;
  for (const auto& e : log()) written.push_back(e.text);
  EXPECT_EQ(written, STOPPED);

  // The empty folder has to go first, because create_symlink fails when the name is already taken.
  std::filesystem::remove("CIRQ.CFG");
  // GTEST_SKIP leaves the test at once. Coming after the folder's check, it gives up only the
  // device half on a system without /dev/zero.
  if (!std::filesystem::exists("/dev/zero")) GTEST_SKIP() << "no /dev/zero to link to";
  std::filesystem::create_symlink("/dev/zero", "CIRQ.CFG");
  run("dia\n");
  written.clear();
  for (const auto& e : log()) written.push_back(e.text);
  EXPECT_EQ(written, STOPPED);  // 3228 bytes read; zeros are no sound image
}

// The run folder's CIRQ.CFG unscrambled, changed by the given edit, scrambled again.
std::string damaged(const std::string& cfg, const std::function<void(std::vector<std::uint8_t>&)>& edit) {
  // Works on a copy of the file's bytes. The edits used here overwrite bytes in place and keep the
  // length, so a refusal comes from the content and not from a short file.
  std::vector<std::uint8_t> image(cfg.begin(), cfg.end());
  // The same call unscrambles here and scrambles again below, which needs scramble to be its own
  // inverse. The empty edit at the end of ADamagedConfigurationFileIsRefused depends on it: the
  // file must come back acceptable.
  scramble(image.data(), image.size());
  edit(image);
  scramble(image.data(), image.size());
  return std::string(image.begin(), image.end());
}

// Writes text into the image at offset.
void put(std::vector<std::uint8_t>& image, std::size_t offset, const std::string& text) {
  // The copy does not grow the image, so offset plus the text's length must stay within it. Only
  // as many bytes as the text has are replaced; a short number needs trailing blanks, as in the
  // 1.0E+10 case, or old digits would remain behind it.
  std::copy(text.begin(), text.end(), image.begin() + static_cast<std::ptrdiff_t>(offset));
}

TEST_F(StartUpTest, ADamagedConfigurationFileIsRefused) {
  namespace cl = config_layout;
  // Taken before the loop, which overwrites CIRQ.CFG in every round. Each case then starts from
  // the good bytes, and the damages do not add up.
  const std::string good = file("CIRQ.CFG");
  const struct {
    const char* what;
    std::function<void(std::vector<std::uint8_t>&)> edit;
  } cases[] = {
      {"2 pi read as 0", [](auto& im) { std::fill_n(im.begin() + cl::CONSTANTS + cl::CONSTANT_WIDTH, 20, ' '); }},
      {"180/pi not finite", [](auto& im) {
         // The exponent is far beyond the largest double, about 1.8E308, so the field has the form
         // of a number but no finite value.
         const std::string huge = "9E999               ";
         std::copy(huge.begin(), huge.end(), im.begin() + cl::CONSTANTS);
       }},
      {"a control character in a prompt", [](auto& im) { im[cl::PROMPT_TABLE + 5] = 0x07; }},
      {"a byte of the banner", [](auto& im) { im[cl::BANNER + 100] = 0xC3; }},
      {"thresholds that do not descend", [](auto& im) {
         // Six characters on from the first threshold, 1E15, this replaces the second, 1E12, with
         // 1E16, so the second is now larger than the first.
         const std::string t = "1.E16 ";
         std::copy(t.begin(), t.end(), im.begin() + cl::DISPLAY_THRESHOLDS + 6);
       }},
      // Plausible damage: numbers that read, but are not what they stand for.
      {"2 pi negated", [](auto& im) { put(im, cl::CONSTANTS + cl::CONSTANT_WIDTH, "-6.283185307179586E0"); }},
      {"180/pi times 10", [](auto& im) { put(im, cl::CONSTANTS, "57.295779513082321E1"); }},
      {"a digit of 180/pi", [](auto& im) { put(im, cl::CONSTANTS, "57.315779513082321E0"); }},
      {"a digit of pi/2", [](auto& im) { put(im, cl::CONSTANTS + 2 * cl::CONSTANT_WIDTH, "1.5717963267948966E0"); }},
      {"a plot range of 1E+10", [](auto& im) { put(im, cl::CONSTANTS + 3 * cl::CONSTANT_WIDTH, "1.0E+10             "); }},
      {"suffix powers abcd", [](auto& im) { put(im, cl::SUFFIX_POWERS + 4 * 3, "abcd"); }},
      {"a power out of its place", [](auto& im) { put(im, cl::SUFFIX_POWERS + 4 * 6, "  -9"); }},
      {"a suffix letter given twice", [](auto& im) { im[cl::WORK_TEXT + 10 + 9] = 'k'; }},
      {"a power at an entry with no letter", [](auto& im) { put(im, cl::SUFFIX_POWERS + 4 * 10, " -18"); }},
  };
  for (const auto& c : cases) {
    write_file("CIRQ.CFG", damaged(good, c.edit));
    run("dia\n");
    std::vector<std::string> written;
    for (const auto& e : log()) written.push_back(e.text);
    // All cases share one expected log, so c.what is what tells which damage was let through.
    EXPECT_EQ(written, STOPPED) << c.what;
  }
  // The file as it was starts.
  write_file("CIRQ.CFG", damaged(good, [](auto&) {}));
  run("exi\n");
  // The first record is enough to tell the two paths apart: run_configured_cirq begins with the
  // normal colours, the failure branch with the error text.
  EXPECT_EQ(log()[0].text, lit(R"( \e[0m\e[37m\e[1m)"));
}

TEST_F(StartUpTest, LongerFileIsAcceptedAndTheBannerShown) {
  write_file("CIRQ.CFG", file("CIRQ.CFG") + "trailing bytes are ignored");
  run("exi\n");
  // An ASSERT and not an EXPECT, since log()[1] is taken below and must exist.
  ASSERT_GE(log().size(), 2u);
  EXPECT_EQ(log()[0].text, lit(R"( \e[0m\e[37m\e[1m)"));
  const std::string& banner = log()[1].text;
  const std::string head = lit(R"( \e[0m\e[2J\e[1;1H\e[44m\e[1m)");
  // The parts follow show_banner: the colour and clear sequences, 76 * 20 = 1520 blanks (19 lines
  // of 80), the 6 characters of the second cursor-home sequence, then the banner text. Stopping
  // here on a wrong size keeps the substr positions below within the record.
  ASSERT_EQ(banner.size(), head.size() + 1520 + 6 + config_layout::BANNER_SHOWN);
  EXPECT_EQ(banner.substr(0, head.size()), head);
  EXPECT_EQ(banner.substr(head.size(), 1520), std::string(1520, ' '));
  EXPECT_EQ(banner.substr(head.size() + 1520, 6), lit(R"(\e[1;1H)"));
  EXPECT_NE(banner.find("CIRQN (coprocessor) build"), std::string::npos);
}

TEST(InitialValues, AsStartUpLeavesThem) {
  const auto s = fresh_session();
  EXPECT_EQ(s->circuit.solution_node, 1);
  // set_initial_values does not touch max_node; the 0 has to be there without it.
  EXPECT_EQ(s->circuit.max_node, 0);
  EXPECT_EQ(s->change.circuitPending, PendingState::Pending);
  EXPECT_EQ(s->change.sweepPending, PendingState::Pending);
  EXPECT_EQ(s->output.phasePlotLower, -180.0f);
  EXPECT_EQ(s->output.phasePlotUpper, 180.0f);
  EXPECT_EQ(s->sweep.zeroDbReference, 1.0f);
  EXPECT_EQ(s->files.waveformFlag, 0);
  EXPECT_EQ(s->files.waveformCheck, -99);
  EXPECT_EQ(s->output.topMargin, 3);
  EXPECT_EQ(s->output.leftMargin, 5);
  // 57 - 2 * 3 = 51, which holds because set_initial_values sets topMargin before it works out
  // linesPerPage.
  EXPECT_EQ(s->output.linesPerPage, 51);
  EXPECT_TRUE(s->circuit.circuit_name.blank());
  // This one is copied from the configuration, so it is blank only as long as the configuration
  // names no folder.
  EXPECT_TRUE(s->files.dataDirectory.blank());
}

TEST(ShippedConfiguration, ConstantsAndTexts) {
  const ConfigData& c = shipped_config();
  EXPECT_FLOAT_EQ(c.fullTurn, 6.2831853f);
  EXPECT_FLOAT_EQ(c.degreesPerRadian, 57.29578f);
  EXPECT_FLOAT_EQ(c.quarterTurn, 1.5707964f);
  EXPECT_FLOAT_EQ(c.plotRangeDefault, 1e30f);
  EXPECT_EQ(c.promptText.columns(1, 7), "CIRQ>  ");
  EXPECT_EQ(c.messageSuffix.view(), "...check and retry");
  EXPECT_EQ(c.frequency_unit_label(), "Hz ");
  EXPECT_EQ(c.impedance_unit_label(), "Ohm");
  EXPECT_EQ(c.unit_text(EditorUnit::Resistance), "Ohm");
  EXPECT_EQ(c.unit_text(EditorUnit::Inductance), "H  ");
  // Prompts 1 to 3 are cut to 32 characters whatever the file holds.
  for (int k = 1; k <= 3; ++k) EXPECT_EQ(c.promptTable[k].columns(33, 48), std::string(16, ' '));
  // The configuration's tables count from 1 and these arrays from 0, hence k - 1 below. The blank
  // at k = 5 goes with power 0: a number without a suffix.
  const char letters[] = "TGMk munpf";
  const int powers[] = {12, 9, 6, 3, 0, -3, -6, -9, -12, -15};
  for (int k = 1; k <= 10; ++k) {
    EXPECT_EQ(c.suffixes.letters[k], letters[k - 1]);
    EXPECT_EQ(c.suffixes.powers[k], powers[k - 1]);
  }
  // There are eleven thresholds for ten suffixes: k = 1 gives 10^15, k = 2 gives 10^12, and k = 11
  // gives 10^-15.
  for (int k = 1; k <= 11; ++k) EXPECT_FLOAT_EQ(c.suffixes.thresholds[k], static_cast<float>(std::pow(10.0, 15 - 3 * (k - 1))));
  EXPECT_EQ(c.typeWords[21].word.view(), "   ");
  EXPECT_EQ(c.typeWords[21].code1, '*');
  EXPECT_EQ(c.typeWords[11].code2.view(), "ID");
}

// A written point cancels the implied decimals, and a written exponent cancels the scale factor.
// With neither, both apply: 1000 becomes 100.0 by one implied decimal, then 10.0 by the scale.
TEST(ReadRealField, ImpliedDecimalsAndScaleFactor) {
  EXPECT_DOUBLE_EQ(read_real_field("1.E15 ", 1, 1), 1e15);
  EXPECT_DOUBLE_EQ(read_real_field("1000.", 1, 1), 100.0);  // no exponent: scaled by 10
  EXPECT_DOUBLE_EQ(read_real_field("1000", 1, 1), 10.0);    // and one implied decimal
  EXPECT_DOUBLE_EQ(read_real_field("-2.5E-3", 1, 1), -2.5e-3);
  EXPECT_DOUBLE_EQ(read_real_field("6.2831853071795865E0    ", 15, 1), 6.2831853071795865);
}

}  // namespace
