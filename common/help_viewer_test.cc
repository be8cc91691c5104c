// The help viewer: pages, the More? question, missing and short files, help during entry.
#include "common/help_viewer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "tests/session_fixture.h"

namespace {

using HelpViewerTest = SessionTest;

const std::string CLEAR = lit(R"( \e[0m\e[2J\e[1;1H\e[47m\e[1m)") + std::string(1600, ' ');
const std::string HOME = lit(R"( \e[1;1H\e[47m)");
const std::string MORE = "0  More? [Y/n] : ";
const std::string CANCELLED = lit(R"( \e[31m Error...unable to read Help File, help cancelled )");
const std::string ENTRY_COLOURS = lit(R"( \e[40m\e[36m\e[1m)");

// The record that shows one help line: 16 columns in white, the rest up to column 79 in black.
std::string shown(const std::string& line) {
  const std::string padded = (line + std::string(80, ' ')).substr(0, 80);
  return lit(R"( \e[37m)") + padded.substr(0, 16) + lit(R"(\e[30m)") + padded.substr(16, 63);
}

// A help file of the given pages, each line naming its page and line.
std::string numbered_pages(int pages, int lines_per_page = 20) {
  std::string text;
  for (int p = 1; p <= pages; ++p) {
    for (int l = 1; l <= lines_per_page; ++l) {
      text += "page " + std::to_string(p) + " line " + std::to_string(l) + "\n";
    }
  }
  return text;
}

Records page_records(int page) {
  Records r{HOME};
  for (int l = 1; l <= 20; ++l)
    r.push_back(shown("page " + std::to_string(page) + " line " + std::to_string(l)));
  r.push_back(MORE);
  return r;
}

TEST_F(HelpViewerTest, NoAtTheFirstPageEndsTheHelp) {
  write_file("CIRQMAIN.HLP", numbered_pages(6));
  for (const char* answer : {"n", "N", "no thanks"}) {
    run(std::string("hel\n") + answer + "\ndia\nexi\n");
    Records expected{"  ", CLEAR};
    const Records page = page_records(1);
    expected.insert(expected.end(), page.begin(), page.end());
    EXPECT_EQ(replies_to("hel"), expected) << answer;
    EXPECT_EQ(replies_to(answer), Records{}) << answer;  // straight back to the prompt
    EXPECT_EQ(replies_to("dia"), (Records{"  ", "  No diagnostics this time..."})) << answer;
  }
}

TEST_F(HelpViewerTest, EnterShowsEveryPageAndAsksAfterTheLast) {
  write_file("CIRQMAIN.HLP", numbered_pages(7));  // a seventh page is never shown
  run("?\n\ny\nx\n\n \nyes\ndia\nexi\n");
  Records expected{"  ", CLEAR};
  for (int p = 1; p <= 6; ++p) {
    const Records page = page_records(p);
    expected.insert(expected.end(), page.begin(), page.end());
  }
  Records all;
  bool collecting = false;
  for (const auto& e : log()) {
    if (e.input && e.text == "?") collecting = true;
    if (!collecting || e.input) continue;
    if (e.text == lit(R"( \e[1m\e[40m\e[33m)")) break;  // the next command prompt
    all.push_back(e.text);
  }
  EXPECT_EQ(all, expected);
}

TEST_F(HelpViewerTest, OnlyTheFirst79CharactersOfALineAreShown) {
  std::string text = std::string(79, 'a') + "Z" + "beyond\n";  // column 80 and past
  text += "0123456789abcdefGHIJ\n";                            // the white part ends at 16
  text += "short\r\n";                                         // a line end of CR LF
  text += "\ttab\n";
  for (int i = 5; i <= 120; ++i) text += "\n";
  write_file("CIRQMAIN.HLP", text);
  run("hel\nn\nexi\n");
  const Records r = replies_to("hel");
  ASSERT_GE(r.size(), 7u);
  EXPECT_EQ(r[3], shown(std::string(79, 'a')));
  EXPECT_EQ(r[4], shown("0123456789abcdefGHIJ"));
  EXPECT_EQ(r[5], shown("short"));
  EXPECT_EQ(r[6], shown(" tab"));  // a tab would move the cursor past unpainted columns
}

// A damaged help file cannot act on the terminal: its control characters are shown as blanks.
TEST_F(HelpViewerTest, ControlCharactersOfTheFileAreShownAsBlanks) {
  write_file("CIRQMAIN.HLP", "clear\x1b[2J here\nbell\a, delete\x7f\nC1 \x9b" "2J and \x80 end\n");
  run("hel\nn\nexi\n");
  const Records r = replies_to("hel");
  ASSERT_GE(r.size(), 6u);
  EXPECT_EQ(r[3], shown("clear [2J here"));
  EXPECT_EQ(r[4], shown("bell , delete "));
  EXPECT_EQ(r[5], shown("C1  2J and   end"));
}

TEST_F(HelpViewerTest, ShortFileShowsBlankLinesForTheMissingPart) {
  write_file("CIRQMAIN.HLP", numbered_pages(1) + "page 2 line 1\npage 2 line 2");  // no line end
  run("hel\n\n\n\n\nn\nexi\n");
  Records expected{"  ", CLEAR};
  const Records first = page_records(1);
  expected.insert(expected.end(), first.begin(), first.end());
  expected.push_back(HOME);
  expected.push_back(shown("page 2 line 1"));
  expected.push_back(shown("page 2 line 2"));
  for (int l = 3; l <= 20; ++l) expected.push_back(shown(""));
  expected.push_back(MORE);
  Records all;
  for (const auto& e : log()) {
    if (!e.input) all.push_back(e.text);
  }
  // From the reply to hel to the fifth page's question: pages 3 to 5 are blank as well.
  auto from = std::find(all.begin(), all.end(), CLEAR);
  ASSERT_NE(from, all.end());
  const Records shown_pages(from - 1, all.end());
  EXPECT_EQ(Records(shown_pages.begin(), shown_pages.begin() + static_cast<long>(expected.size())),
            expected);
  EXPECT_EQ(std::count(all.begin(), all.end(), MORE), 5);
  EXPECT_EQ(std::count(all.begin(), all.end(), shown("")), 18 + 3 * 20);

  write_file("CIRQMAIN.HLP", "");  // an empty file: six blank pages
  run("hel\nn\nexi\n");
  const Records r = replies_to("hel");
  EXPECT_EQ(std::count(r.begin(), r.end(), shown("")), 20);
}

TEST_F(HelpViewerTest, MissingFileCancelsTheHelp) {
  std::filesystem::remove("CIRQMAIN.HLP");
  run("hel\ndia\nexi\n");
  EXPECT_EQ(replies_to("hel"), (Records{"  ", CANCELLED}));
  EXPECT_EQ(replies_to("dia"), (Records{"  ", "  No diagnostics this time..."}));

  std::filesystem::create_directory("CIRQMAIN.HLP");  // opens, but cannot be read
  run("hel\ndia\nexi\n");
  EXPECT_EQ(replies_to("hel"), (Records{"  ", CANCELLED}));
}

TEST_F(HelpViewerTest, HelpDuringEntryShowsTheCircuitFileAndRestoresTheEntryColours) {
  write_file("CIRQMAIN.HLP", numbered_pages(6));
  std::string circuit_pages;
  for (int l = 1; l <= 120; ++l) circuit_pages += "circuit " + std::to_string(l) + "\n";
  write_file("CIRQCKT.HLP", circuit_pages);
  ScriptedConsole sc("\n\n\n\n\n\n");
  show_help(sc.con, platform.files(), HelpBook::Circuit);
  const Records r = sc.records();
  ASSERT_EQ(r.size(), 1u + 6 * 22 + 1);
  EXPECT_EQ(r[2], shown("circuit 1"));
  EXPECT_EQ(r[5 * 22 - 1], shown("circuit 100"));
  EXPECT_EQ(r[5 * 22 + 2], shown("circuit 101"));  // the sixth page (V, VDC, E, H) is shown
  EXPECT_EQ(r[6 * 22 - 1], shown("circuit 120"));
  EXPECT_EQ(r.back(), ENTRY_COLOURS);
  EXPECT_TRUE(sc.in.eof() || sc.in.peek() == EOF);  // six questions for six pages

  // The entry colours come back whether the viewer is left early or cannot read its file.
  ScriptedConsole early("n\n");
  show_help(early.con, platform.files(), HelpBook::Circuit);
  EXPECT_EQ(early.records().back(), ENTRY_COLOURS);
  EXPECT_EQ(early.records().size(), 1u + 22 + 1);

  std::filesystem::remove("CIRQCKT.HLP");
  ScriptedConsole missing;
  show_help(missing.con, platform.files(), HelpBook::Circuit);
  EXPECT_EQ(missing.records(), (Records{CANCELLED, ENTRY_COLOURS}));

  // The commands' help shows the main file and leaves the colours to the next prompt.
  ScriptedConsole main_help("n\n");
  show_help(main_help.con, platform.files(), HelpBook::Commands);
  EXPECT_EQ(main_help.records()[2], shown("page 1 line 1"));
  EXPECT_EQ(main_help.records().back(), MORE);
}

}  // namespace
