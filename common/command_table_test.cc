// Word lookup over the three tables.
#include "common/command_table.h"

#include <gtest/gtest.h>

namespace {

// Checks word_lookup with literal words against the cmd constants, with hits in each table,
// misses, digits and the empty word. Some rows guard forms that are easily confused: & must give
// DRI but di gives DIR, and ne must miss because NEW has no two-letter form.
TEST(WordLookup, WordsShortFormsDigitsAndMisses) {
  const struct {
    const char* word;
    int index;
  } cases[] = {
      {"pri", cmd::PRI}, {"PRI", cmd::PRI}, {"print", cmd::PRI}, {"pr", cmd::PRI}, {"p", cmd::PRI},
      {"fr", cmd::FRE}, {"FREQUENCY", cmd::FRE}, {"fx", -2}, {"frx", -3},
      {"dc", cmd::DC}, {"_", cmd::DC}, {"on", cmd::ON}, {"(", cmd::ON}, {"of", cmd::OFF},
      {"&", cmd::DRI}, {"di", cmd::DIR}, {"dir", cmd::DIR}, {"=", cmd::PLO}, {"z", cmd::IMP},
      {"se", cmd::SET}, {"set", cmd::SET}, {"new", cmd::NEW}, {"ne", -2}, {"dia", cmd::DIA},
      {"\\", cmd::DOS}, {"?", cmd::HEL}, {"x", cmd::EXI}, {"q", cmd::QUI}, {"%", cmd::PER},
      {"tu", cmd::TUN}, {"va", cmd::VAL}, {"prf", cmd::PRF}, {"ple", cmd::PLE}, {"opt", cmd::OPT},
      {"f1", -100}, {"12", -100}, {"abc9", -100}, {"", 0}, {"Xyz", -3}, {"m", cmd::MOD},
      {"#", cmd::CHA}, {"|", cmd::DEL}, {"~", cmd::WAV}, {"/", cmd::SAV}, {"n", cmd::NOD},
  };
  for (const auto& c : cases) EXPECT_EQ(word_lookup(FixedText<48>(c.word)), c.index) << '"' << c.word << '"';
}

TEST(WordLookup, DigitAnywhereInTheWord) {
  // The digit is character 48, far beyond the three-character key. The word below fills the field
  // and gives minus its full length.
  EXPECT_EQ(word_lookup(FixedText<48>(std::string(47, 'a') + "1")), -100);
  EXPECT_EQ(word_lookup(FixedText<48>(std::string(48, 'z'))), -48);
}

}  // namespace
