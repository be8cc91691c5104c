// The two help files as shipped: their page geometry, and that they teach what the program does.
#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "circuit/entry_dialogue.h"
#include "common/command_table.h"
#include "tests/session_fixture.h"

namespace {

std::vector<std::string> lines_of(const char* name) {
  std::ifstream in(std::string(CIRQ_SOURCE_DIR) + "/session/" + name, std::ios::binary);
  EXPECT_TRUE(in) << name;
  std::vector<std::string> lines;
  std::string line;
  while (std::getline(in, line)) lines.push_back(line);
  return lines;
}

std::vector<std::string> words_of(const std::vector<std::string>& lines) {
  std::vector<std::string> words;
  for (const auto& line : lines) {
    std::istringstream in(line);
    std::string w;
    while (in >> w) {
      // Punctuation around a word does not count: "(dc," is the word dc.
      const auto first = w.find_first_not_of("(,;:.\"");
      const auto last = w.find_last_not_of("),;:.\"");
      if (first != std::string::npos && last >= first)
        words.push_back(w.substr(first, last - first + 1));
    }
  }
  return words;
}

TEST(HelpFiles, PagesOfTwentyLinesOfEightyCharacters) {
  const struct {
    const char* name;
    int pages;
  } files[] = {{"CIRQMAIN.HLP", 6}, {"CIRQCKT.HLP", 6}};
  for (const auto& f : files) {
    const auto lines = lines_of(f.name);
    EXPECT_EQ(lines.size(), static_cast<std::size_t>(f.pages * 20)) << f.name;
    for (std::size_t i = 0; i < lines.size(); ++i) {
      const std::string& l = lines[i];
      const std::string where = std::string(f.name) + " page " + std::to_string(i / 20 + 1) +
                                " line " + std::to_string(i % 20 + 1);
      EXPECT_EQ(l.size(), 80u) << where;
      // Column 80 is never shown: text there would be lost.
      if (l.size() == 80) {
        EXPECT_EQ(l[79], ' ') << where;
      }
      for (char c : l) EXPECT_TRUE(c >= ' ' && c <= '~') << where << ": character " << int(c);
    }
  }
}

TEST(HelpFiles, MainHelpNamesEveryCommandWithItsShortForms) {
  const auto lines = lines_of("CIRQMAIN.HLP");
  const auto words = words_of(lines);
  for (int i = 1; i <= cmd::WORD_COUNT; ++i) {
    // Every word the command table knows is explained somewhere.
    bool found = false;
    for (const auto& w : words) {
      const bool whole_word = w.size() == 3 || w == "dc" || w == "on";
      if (whole_word && word_lookup(FixedText<48>(w)) == i) found = true;
    }
    EXPECT_TRUE(found) << "command " << i;
  }
  // A line that begins with "word  xx  c" gives the word's two forms ("-" for none).
  const std::regex forms(R"(^([a-z]{2,3}) +(\S+) +(\S+) *$)");
  int checked = 0;
  for (const auto& l : lines) {
    std::smatch m;
    const std::string head = l.substr(0, 16);
    if (!std::regex_match(head, m, forms)) continue;
    ++checked;
    const std::int16_t index = word_lookup(FixedText<48>(m[1].str()));
    ASSERT_GT(index, 0) << head;
    const std::string two = m[2], one = m[3];
    if (two == "-") {
      EXPECT_GT(index, 38) << head << ": the command has a two-letter form";
    } else {
      EXPECT_EQ(two.size(), 2u) << head;
      EXPECT_EQ(word_lookup(FixedText<48>(two)), index) << head;
    }
    if (one == "-") {
      EXPECT_GT(index, 35) << head << ": the command has a one-character form";
    } else {
      EXPECT_EQ(one.size(), 1u) << head;
      EXPECT_EQ(word_lookup(FixedText<48>(one)), index) << head;
    }
  }
  EXPECT_GE(checked, 25);  // most commands have a line of their own
}

// The branch type a typed name selects, as list entry recognises it.
int type_of(const std::string& name, const ConfigData& config) {
  return recognise_type(config, typed_nomenclature(name));
}

TEST(HelpFiles, CircuitHelpTableAgreesWithTheConfiguredTypeWords) {
  const ConfigData& config = shipped_config();
  const auto lines = lines_of("CIRQCKT.HLP");
  const auto words = words_of(lines);
  for (int i = 1; i <= 20; ++i) {
    const std::string word(config.typeWords[static_cast<std::size_t>(i)].word.trimmed());
    EXPECT_NE(std::find(words.begin(), words.end(), word), words.end()) << "type word " << word;
  }
  // The table: after its column heading, one line per type 1 to 17, whose first column lists
  // names and codes that select that type.
  std::size_t row = 0;
  while (row < lines.size() && lines[row].rfind("Name begins", 0) != 0) ++row;
  ASSERT_LT(row + 17, lines.size());
  for (int type = 1; type <= 17; ++type) {
    const std::string head = lines[row + static_cast<std::size_t>(type)].substr(0, 16);
    std::istringstream in(head);
    std::string name;
    int names = 0;
    while (in >> name) {
      ++names;
      EXPECT_EQ(type_of(name, config), type) << '"' << name << "\" in " << head;
    }
    EXPECT_GE(names, 1) << head;
  }
  // The table teaches the type words and letters, never a code of digits (refused as a name).
  for (std::size_t k = row + 1; k <= row + 17; ++k) {
    std::istringstream in(lines[k].substr(0, 16));
    std::string name;
    while (in >> name) EXPECT_FALSE(std::isdigit(static_cast<unsigned char>(name[0]))) << lines[k];
  }
  // The voltage sources' table on page 6: its rows with names, types 22 to 25.
  row = 100;
  ASSERT_EQ(lines[row + 1].rfind("Name begins", 0), 0u);
  const struct {
    std::size_t line;
    int type;
  } sources[] = {{2, 22}, {3, 23}, {5, 24}, {7, 25}};
  for (const auto& src : sources) {
    std::istringstream in(lines[row + src.line].substr(0, 16));
    std::string name;
    int names = 0;
    while (in >> name) {
      ++names;
      EXPECT_EQ(type_of(name, config), src.type) << '"' << name << '"';
    }
    EXPECT_GE(names, 1) << src.type;
  }
  // Names that look like one type but are another, as the help warns.
  const struct {
    const char* name;
    int type;
  } traps[] = {{"SL1", 6},   {"RLOAD", 1}, {"ID3", 11},     {"LOAD", 3},
               {"IND", 10},  {"R1", 1},    {"VDRIVE", 22}, {"VCS1", 12}};
  for (const auto& t : traps) {
    EXPECT_EQ(type_of(t.name, config), t.type) << t.name;
    EXPECT_NE(std::find(words.begin(), words.end(), t.name), words.end()) << t.name;
  }
}

// What the help says of the group delay and of letters between digits, beside what the program
// shows: a signed delay, the mean over the step from the row before, and 4k7 read as 4.7k.
TEST(HelpFiles, MainHelpSaysWhatTheNumbersAre) {
  std::string text;
  for (const auto& line : lines_of("CIRQMAIN.HLP")) text += line.substr(16) + " ";
  EXPECT_EQ(text.find("never negative"), std::string::npos);
  EXPECT_NE(text.find("the mean over the step from the row before"), std::string::npos);
  EXPECT_NE(text.find("signed"), std::string::npos);
  EXPECT_EQ(text.find("4k7 is 4000"), std::string::npos);
  EXPECT_NE(text.find("4k7 is 4.7k, 4R7 4.7"), std::string::npos);
}

// The help promises no confirmation that never comes: rem, nam, wri and sav, done, show nothing.
using HelpPromises = SessionTest;

TEST_F(HelpPromises, SilentCommandsAreCalledSilent) {
  std::string text;
  for (const auto& line : lines_of("CIRQMAIN.HLP")) text += line.substr(16) + " ";
  EXPECT_EQ(text.find("confirmation"), std::string::npos);
  EXPECT_NE(text.find("rem, nam, wri and sav confirm nothing when done."), std::string::npos);
  run("new\nI1,1,0,1m\nR1,1,0,1k\nend\ndc\nprf\nrem a remark\nnam mine\nwri\n\nsav sol\nexi\n");
  EXPECT_EQ(replies_to("rem a remark"), Records{"  "});
  EXPECT_EQ(replies_to("nam mine"), Records{"  "});
  EXPECT_EQ(replies_to("sav sol"), Records{"  "});
  // wri: the offer of the circuit's name, answered, and nothing after it.
  EXPECT_EQ(replies_to(""), Records{"  "});
  EXPECT_NE(file("MINE.CQI"), "");
  EXPECT_NE(file("SOL.CQA"), "");
}

}  // namespace
