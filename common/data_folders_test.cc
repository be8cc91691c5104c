// The search order of the data files.
#include "common/data_folders.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

namespace {

// Checks the lookup order against made-up sets of existing paths, so no data file needs to be on
// disk, and the folder list against the real process. Both tests rely on executable_folder finding
// the running test program.
TEST(DataFolders, CurrentFolderThenExecutableFolderThenShareBesideIt) {
  const std::string exe = executable_folder();
  ASSERT_FALSE(exe.empty());
  ASSERT_EQ(exe.back(), '/');
  // The executable's folder ends in a slash, so the first parent_path only strips it and the
  // second goes up: "/x/run/", "/x/run", "/x".
  const std::string share =
      (std::filesystem::path(exe).parent_path().parent_path() / "share" / "cirq").string() + "/";
  struct Case {
    std::set<std::string> present;
    std::string expected;
  };
  const Case cases[] = {
      {{"CIRQ.CFG", exe + "CIRQ.CFG", share + "CIRQ.CFG"}, "CIRQ.CFG"},
      {{exe + "CIRQ.CFG", share + "CIRQ.CFG"}, exe + "CIRQ.CFG"},
      {{share + "CIRQ.CFG"}, share + "CIRQ.CFG"},
      {{}, "CIRQ.CFG"},  // nowhere: the bare name, whose open then fails
  };
  for (const Case& c : cases) {
    const auto exists = [&](const std::string& p) { return c.present.count(p) > 0; };
    EXPECT_EQ(find_data_file("CIRQ.CFG", exists), c.expected) << c.expected;
  }
}

TEST(DataFolders, ListedAbsoluteWithoutRepeats) {
  const std::vector<std::string> folders = data_folders();
  // Three entries need a current folder other than the executable's, since repeats are dropped.
  ASSERT_EQ(folders.size(), 3u);
  EXPECT_EQ(folders[0], std::filesystem::current_path().string() + "/");
  EXPECT_EQ(folders[1], executable_folder());
  // "share/cirq/" has 11 characters.
  EXPECT_EQ(folders[2].substr(folders[2].size() - 11), "share/cirq/");
  EXPECT_EQ(std::set<std::string>(folders.begin(), folders.end()).size(), folders.size());
}

}  // namespace
