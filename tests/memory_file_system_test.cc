// The memory file system answers as the machine's does: the same operations on both, in a
// fresh folder and in memory, give the same results and the same files.
#include "tests/support/memory_file_system.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <string>
#include <vector>

#include "common/system_file_system.h"
#include "tests/session_fixture.h"

namespace {

// Every operation's result and what the files hold afterwards, as text.
std::vector<std::string> exercise(FileSystem& files) {
  // Each step becomes one line of text, so when the two systems disagree the comparison shows
  // which operation differed and how.
  std::vector<std::string> out;
  const auto note = [&](const std::string& what, int e) { out.push_back(what + " -> " + std::to_string(e)); };
  const auto content = [&](const std::string& path) {
    std::string text;
    const int e = read_regular_file(files, path, 1 << 10, text);
    out.push_back("content " + path + " -> " + std::to_string(e) + " \"" + text + "\"");
  };
  int h = -1;
  note("create a", files.create_new("a", false, h));
  note("write a", write_all(files, h, "hello", 5));
  note("sync a", files.sync(h));
  note("set_mode a", files.set_mode(h, 0640));
  note("close a", files.close(h));
  note("create a again", files.create_new("a", false, h));
  note("create in a missing folder", files.create_new("missing/b", false, h));
  note("create under a file", files.create_new("a/b", false, h));
  note("open a missing file", files.open_for_reading("nope", h));
  // From here a and b name one file. After the rename, c still leads to what was written through
  // a, including its 0640 mode, which to_string writes in decimal as 416.
  note("link a b", files.link("a", "b"));
  note("link a b again", files.link("a", "b"));
  note("rename b c", files.rename("b", "c"));
  FileStatus st;
  note("status b", files.status("b", st));
  note("status c", files.status("c", st));
  out.push_back("c: regular " + std::to_string(st.regular) + " mode " + std::to_string(st.mode));
  note("status .", files.status(".", st));
  out.push_back(".: folder " + std::to_string(st.folder));
  content("c");
  content(".");
  note("remove c", files.remove("c"));
  note("remove c again", files.remove("c"));
  // The first pass starts without p and the second finds it, so both creating and extending are
  // covered, and p should end up holding "xx".
  for (int i = 0; i < 2; ++i) {
    note("append p", files.open_for_appending("p", h));
    note("write p", write_all(files, h, "x", 1));
    note("close p", files.close(h));
  }
  content("p");
  // The target exists, so this checks that a rename replaces it: a should now hold p's text
  // instead of "hello".
  note("rename p a", files.rename("p", "a"));
  content("a");
  note("sync .", files.sync_folder("."));
  note("sync a missing folder", files.sync_folder("missing"));
  return out;
}

using MemoryFileSystemTest = SessionTest;

TEST_F(MemoryFileSystemTest, AnswersAsTheMachinesFileSystemDoes) {
  SystemFileSystem disk;
  MemoryFileSystem memory;
  // The names are relative, so the disk's run depends on the current folder: a leftover "a" there
  // would make the first create_new fail on one side only.
  EXPECT_EQ(exercise(memory), exercise(disk));
  EXPECT_EQ(memory.open_handles(), 0);
}

TEST_F(MemoryFileSystemTest, TheChosenOperationFailsAndChangesNothing) {
  MemoryFileSystem memory;
  memory.put("a", "old");
  memory.fail_operation(2, ENOSPC);
  EXPECT_EQ(memory.rename("a", "b"), 0);
  EXPECT_EQ(memory.rename("b", "c"), ENOSPC);
  EXPECT_EQ(memory.failed_operation(), "rename b c");
  EXPECT_EQ(memory.content("b"), "old");
  EXPECT_FALSE(memory.exists("c"));
  int h = -1;
  // The count starts afresh at this call: opening is operation 1 and closing is operation 2.
  memory.fail_operation(2, EIO);
  ASSERT_EQ(memory.open_for_reading("b", h), 0);
  EXPECT_EQ(memory.close(h), EIO);
  EXPECT_EQ(memory.open_handles(), 0);  // a failed close still lets the handle go
  // Two renames, one open and one close. Failed operations are listed as well, but put is not.
  EXPECT_EQ(memory.operations().size(), 4u);
}

}  // namespace
