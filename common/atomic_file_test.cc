// Files take their name only once completely written.
#include "common/atomic_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <filesystem>

#include "common/system_file_system.h"
#include "tests/support/memory_file_system.h"
#include "tests/session_fixture.h"

namespace fs = std::filesystem;

namespace {

class AtomicFileTest : public SessionTest {
 protected:
  SystemFileSystem disk;
};

// Stricter than write_whole_file, which also counts a file as written when only the folder sync
// failed.
bool committed(AtomicFile& f) {
  const AtomicFile::Outcome outcome = f.commit();
  return outcome.written && outcome.error == 0;
}

TEST_F(AtomicFileTest, NewFileReplacementAndRefusal) {
  AtomicFile f(disk);
  ASSERT_EQ(f.open("A.TXT", true), 0);
  f.write("first\r\n");
  // The bytes are still in the temporary file, and file() gives an empty string for a missing
  // name.
  EXPECT_EQ(file("A.TXT"), "");  // not there before commit
  ASSERT_TRUE(committed(f));
  EXPECT_EQ(file("A.TXT"), "first\r\n");

  EXPECT_EQ(f.open("A.TXT", true), EEXIST);
  // Sets distinctive permission bits, which open copies to the temporary file so that they outlast
  // the replacement.
  chmod("A.TXT", 0640);
  ASSERT_EQ(f.open("A.TXT", false), 0);
  f.write("second");
  ASSERT_TRUE(committed(f));
  EXPECT_EQ(file("A.TXT"), "second");
  struct stat st {};
  ASSERT_EQ(stat("A.TXT", &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
  // No temporary file is left behind.
  int entries = 0;
  // rfind with position 0 tests for the prefix alone, so each leftover temporary file adds one.
  for (const auto& e : fs::directory_iterator(dir)) entries += e.path().filename().string().rfind(".cirq_", 0) == 0;
  EXPECT_EQ(entries, 0);
}

TEST_F(AtomicFileTest, AbandonedWriteLeavesTheOldFile) {
  write_file("B.TXT", "old");
  {
    // The inner block makes the destructor run, and so discard, before the old content is checked.
    AtomicFile f(disk);
    ASSERT_EQ(f.open("B.TXT", false), 0);
    f.write("half");
  }  // never committed
  EXPECT_EQ(file("B.TXT"), "old");
  AtomicFile missing(disk);
  // open tolerates ENOENT from its status check, as a new file gives the same; the error returned
  // here comes from creating the temporary file.
  EXPECT_EQ(missing.open("no/such/folder/C.TXT", false), ENOENT);
  if (geteuid() != 0) {  // root writes anywhere
    fs::create_directory("ro");
    chmod("ro", 0555);
    AtomicFile ro(disk);
    // The temporary file is created in the target's folder, so a folder without write permission
    // already fails at open.
    EXPECT_EQ(ro.open("ro/D.TXT", true), EACCES);
  }
}

// A large file has its room set aside as it grows, and what it did not use is let go.
TEST_F(AtomicFileTest, ALargeFileKeepsNoRoomBeyondItsEnd) {
  const std::string content(3'000'001, '7');
  AtomicFile f(disk, AtomicFile::Durability::regenerable);
  ASSERT_EQ(f.open("BIG.TXT", false), 0);
  for (std::size_t at = 0; at < content.size(); at += 90'000) f.write(content.substr(at, 90'000));
  ASSERT_TRUE(committed(f));
  EXPECT_EQ(file("BIG.TXT"), content);
  struct stat st {};
  ASSERT_EQ(stat("BIG.TXT", &st), 0);
  EXPECT_EQ(st.st_size, 3'000'001);
  EXPECT_LT(static_cast<long long>(st.st_blocks) * 512, 3'000'001 + 65'536);
}

// A circuit or solution waits for the disk before and after it takes its name; an output that
// is made again by running its command again does neither, and is still replaced whole.
TEST(AtomicFileDurability, OnlyDurableFilesWaitForTheDisk) {
  for (const auto durability :
       {AtomicFile::Durability::survives_power_loss, AtomicFile::Durability::regenerable}) {
    MemoryFileSystem memory;
    memory.log_operations(true);
    AtomicFile f(memory, durability);
    ASSERT_EQ(f.open("OUT.TXT", false), 0);
    f.write("new");
    const AtomicFile::Outcome outcome = f.commit();
    EXPECT_TRUE(outcome.written);
    EXPECT_EQ(outcome.error, 0);
    EXPECT_EQ(memory.content("OUT.TXT"), "new");
    int syncs = 0;
    for (const std::string& op : memory.operations()) syncs += op.rfind("sync", 0) == 0;
    EXPECT_EQ(syncs, durability == AtomicFile::Durability::regenerable ? 0 : 2);
  }
}

}  // namespace
