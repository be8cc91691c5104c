// rea, bri and hel of a named pipe: opened without waiting for a writer, then refused as
// something that is not a plain file.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <thread>

#include "common/text_format.h"
#include "tests/session_fixture.h"

namespace {

using NamedPipeTest = SessionTest;

TEST_F(NamedPipeTest, ReadingANamedPipeIsRefusedWithoutWaiting) {
  std::filesystem::remove("CIRQMAIN.HLP");
  const char* const pipes[] = {"PIPE.CQI", "PIPE.CQA", "CIRQMAIN.HLP"};
  for (const char* name : pipes) ASSERT_EQ(mkfifo(name, 0644), 0) << name;
  // Should a reader wait in open() for a writer, one comes, so that the test fails instead of
  // hanging.
  std::atomic<bool> done{false};
  std::thread writer([&] {
    while (!done) {
      for (const char* name : pipes) {
        const int fd = open(name, O_WRONLY | O_NONBLOCK);
        if (fd >= 0) close(fd);
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  });
  run("rea pipe\nbri pipe\nhel\nexi\n");
  done = true;
  writer.join();

  const Records refused = {"  ", " Disk operations ERROR...code =" + format_int(EINVAL, 5), " ",
                           "   Disk Operation cancelled"};
  EXPECT_EQ(replies_to("rea pipe"), refused);
  EXPECT_EQ(replies_to("bri pipe"), refused);
  EXPECT_EQ(replies_to("hel"), (Records{"  ", lit(R"( \e[31m Error...unable to read Help File, help cancelled )")}));
}

}  // namespace
