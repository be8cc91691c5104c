// The data directory: its separator, how dri and set show it, where files then go.
#include "files/data_directory.h"

#include <gtest/gtest.h>

#include "files/file_dialogue.h"
#include "tests/session_fixture.h"

namespace {

TEST(DataDirectory, SeparatorAddedOnlyWhenMissing) {
  const struct {
    const char* typed;
    const char* stored;  // dataDirectory afterwards
    const char* shown;   // after " Total Path: "
    const char* path;    // handed to the file system for NAME.CQI
  } cases[] = {
      {"c:\\data", "c:\\data/", "c:\\data/", "c:/data/NAME.CQI"},
      {"c:\\data\\", "c:\\data\\", "c:\\data\\", "c:/data/NAME.CQI"},
      {"/tmp/x", "/tmp/x/", "/tmp/x/", "/tmp/x/NAME.CQI"},
      {"/tmp/x/", "/tmp/x/", "/tmp/x/", "/tmp/x/NAME.CQI"},
      {"sub\\dir", "sub\\dir/", "sub\\dir/", "sub/dir/NAME.CQI"},
  };
  for (const auto& c : cases) {
    auto s = fresh_session();
    ScriptedConsole sc;
    s->files.dataDirectory = c.typed;
    show_data_directory(s->files, sc.con);
    EXPECT_EQ(s->files.dataDirectory, FixedText<48>(c.stored)) << c.typed;
    EXPECT_EQ(sc.records(), (Records{lit(" \\e[42m"), " Total Path: ", c.shown, lit(" \\e[40m")})) << c.typed;
    s->files.fileStem = "NAME";
    EXPECT_EQ(file_system_path(s->files, FileKind::Circuit), c.path) << c.typed;
  }
}

TEST(DataDirectory, BlankMeansTheCurrentFolder) {
  auto s = fresh_session();
  ScriptedConsole sc;
  show_data_directory(s->files, sc.con);
  EXPECT_TRUE(s->files.dataDirectory.blank());
  EXPECT_EQ(sc.records(), Records{lit(R"( \e[42m No Drive:\Directory entered, defaults to CIRQ path \e[40m)")});
  s->files.fileStem = "ABC";
  EXPECT_EQ(file_system_path(s->files, FileKind::Solution), "ABC.CQA");
}

// A directory filling all 48 characters has no room for its separator: it keeps every
// character, and the separator is added wherever it is shown or used.
TEST(DataDirectory, FullFieldKeepsEveryCharacter) {
  const std::string full = std::string(47, 'd') + "e";
  auto s = fresh_session();
  ScriptedConsole sc;
  s->files.dataDirectory = full;
  show_data_directory(s->files, sc.con);
  EXPECT_EQ(s->files.dataDirectory.str(), full);
  EXPECT_EQ(sc.records(), (Records{lit(" \\e[42m"), " Total Path: ", full + "/", lit(" \\e[40m")}));
  s->files.fileStem = "ABCDEFGH";
  EXPECT_EQ(file_system_path(s->files, FileKind::Circuit), full + "/ABCDEFGH.CQI");

  // The settings line shows it in the same way, and does not change it.
  ScriptedConsole settings;
  write_data_directory_setting(s->files, settings.con);
  EXPECT_EQ(settings.records(), sc.records());
  EXPECT_EQ(s->files.dataDirectory.str(), full);
}

TEST(DataDirectory, SettingsLineAddsTheSeparatorOfAStartUpDirectory) {
  auto s = fresh_session();
  s->files.dataDirectory = "c:\\cirq";  // as an installation may configure it
  ScriptedConsole sc;
  write_data_directory_setting(s->files, sc.con);
  EXPECT_EQ(sc.records(), (Records{lit(" \\e[42m"), " Total Path: ", "c:\\cirq/", lit(" \\e[40m")}));
  EXPECT_EQ(s->files.dataDirectory, FixedText<48>("c:\\cirq"));
}

}  // namespace
