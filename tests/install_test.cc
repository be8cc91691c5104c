// The installed programs, as a user meets them: installed into a temporary prefix and run from
// an empty folder, with their options, and their manual pages; and make clean, which must leave
// the user's working folder alone.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/session_fixture.h"
#include "tests/support/program_run.h"

namespace fs = std::filesystem;

namespace {

// A program on the search path, or an empty path.
fs::path find_in_path(const std::string& name) {
  // getenv returns null when PATH is unset; the usual two folders are searched then.
  const char* path = std::getenv("PATH");
  std::string folders = path ? path : "/usr/bin:/bin";
  std::size_t start = 0;
  // Using <= also visits an empty last entry. For "/usr/bin:/bin", 13 characters long, the first
  // pass takes 0 to 8 and the second 9 to 13; start then becomes 14 and the loop ends. An empty
  // entry leaves just the name, looked up in the current folder.
  while (start <= folders.size()) {
    const std::size_t end = std::min(folders.find(':', start), folders.size());
    const fs::path candidate = fs::path(folders.substr(start, end - start)) / name;
    if (access(candidate.c_str(), X_OK) == 0) return candidate;
    start = end + 1;
  }
  return {};
}

// Makes a complete installation for each test and deletes it afterwards, so a test may move the
// prefix or drop files into dir without affecting the next.
class InstallTest : public SessionTest {
 protected:
  void SetUp() override {
    // The base class must come first, because the lines below use its dir.
    SessionTest::SetUp();
    for (const auto& e : fs::directory_iterator(dir)) fs::remove_all(e.path());  // an empty folder
    // The process number keeps tests running side by side in separate processes out of each
    // other's prefix. A number can come round again, so a leftover folder of that name is removed
    // before installing.
    prefix = fs::temp_directory_path() / ("cirq_prefix_" + std::to_string(getpid()));
    fs::remove_all(prefix);
    const ProgramRun install = run_program(
        CIRQ_CMAKE_COMMAND, {"--install", CIRQ_BINARY_DIR, "--prefix", prefix.string()}, dir);
    // A fatal failure here skips the test body, but TearDown still runs and removes a half-made
    // prefix.
    ASSERT_EQ(install.status, 0) << install.out << install.err;
  }
  void TearDown() override {
    fs::remove_all(prefix);
    SessionTest::TearDown();
  }
  fs::path prefix;
};

TEST_F(InstallTest, LaysOutProgramsDataManualPagesAndReadme) {
  for (const char* file :
       {"bin/cirq", "bin/cirqcfg", "share/cirq/CIRQ.CFG", "share/cirq/CIRQMAIN.HLP",
        "share/cirq/CIRQCKT.HLP", "share/cirq/examples/README.md",
        "share/cirq/examples/LOWPASS.CQI", "share/man/man1/cirq.1", "share/man/man1/cirqcfg.1",
        "share/doc/cirq/README.md"}) {
    EXPECT_TRUE(fs::is_regular_file(prefix / file)) << file;
  }
  // The companion tool is expected only when its sources are in the tree, so a tree without it
  // passes as well.
  if (fs::exists(fs::path(CIRQ_SOURCE_DIR) / "tool" / "CMakeLists.txt")) {  // the companion tool
    EXPECT_TRUE(fs::is_regular_file(prefix / "bin/cirqtool"));
    EXPECT_TRUE(fs::is_regular_file(prefix / "share/man/man1/cirqtool.1"));
  }
  int examples = 0;
  for (const auto& e : fs::directory_iterator(prefix / "share/cirq/examples"))
    examples += e.path().extension() == ".CQI";
  EXPECT_GE(examples, 8);
}

TEST_F(InstallTest, StartsFromAnEmptyFolderAndAnswersHelp) {
  const ProgramRun run = run_program(prefix / "bin/cirq", {}, dir, "hel\nn\nexi\n");
  EXPECT_EQ(run.status, 0);
  // The working folder is empty, so the help text can only be read from the installed data folder.
  EXPECT_EQ(run.out.find("Error...unable to read"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("C I R Q  -  linear circuit analysis in the frequency domain"),
            std::string::npos)
      << run.out;
  EXPECT_NE(run.out.find("CIRQ HELP 1/6   \x1b[30mSmall-signal (AC) analysis of linear circuits"),
            std::string::npos)
      << run.out;
  EXPECT_NE(run.out.find("Thank you for using CIRQ"), std::string::npos) << run.out;
  EXPECT_TRUE(fs::is_empty(dir));  // nothing written into the user's folder
}

TEST_F(InstallTest, AMovedInstallationStillFindsItsData) {
  const fs::path moved = prefix.string() + "_moved";
  // While the program runs nothing exists under the old prefix, so a data path fixed at
  // installation would fail; it has to be worked out from where the program now is.
  fs::rename(prefix, moved);
  const ProgramRun run = run_program(moved / "bin/cirq", {}, dir, "?\nn\nexi\n");
  // Moved back before the checks, so that TearDown finds and removes the installation under its
  // usual name.
  fs::rename(moved, prefix);
  EXPECT_EQ(run.out.find("Error...unable to read"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("CIRQ HELP 1/6"), std::string::npos) << run.out;
}

TEST_F(InstallTest, ConfigurationInTheCurrentFolderWins) {
  // cirqcfg answered "no coprocessor" writes the software-arithmetic banner; the installed file
  // names the coprocessor build.
  const ProgramRun config = run_program(prefix / "bin/cirqcfg", {}, dir, "y\ne\nc\n\n\n");
  ASSERT_EQ(config.status, 0);
  ASSERT_TRUE(fs::exists(fs::path(dir) / "CIRQ.CFG")) << config.out;
  const ProgramRun here = run_program(prefix / "bin/cirq", {}, dir, "exi\n");
  EXPECT_NE(here.out.find("CIRQS (software FP) "), std::string::npos) << here.out;
  // The second run is the counterpart of the first: with the local file gone the other banner must
  // appear, which shows that the first one really came from the current folder.
  fs::remove(fs::path(dir) / "CIRQ.CFG");
  const ProgramRun installed = run_program(prefix / "bin/cirq", {}, dir, "exi\n");
  EXPECT_NE(installed.out.find("CIRQN (coprocessor) "), std::string::npos) << installed.out;
}

TEST_F(InstallTest, OptionsOfBothPrograms) {
  for (const std::string name : {"cirq", "cirqcfg"}) {
    const fs::path program = prefix / "bin" / name;
    for (const char* option : {"--help", "-h"}) {
      const ProgramRun help = run_program(program, {option}, dir);
      EXPECT_EQ(help.status, 0) << name << " " << option;
      EXPECT_EQ(help.err, "") << name << " " << option;
      // rfind with position 0 can match only at the very start, so comparing with 0 is a prefix
      // test.
      EXPECT_EQ(help.out.rfind(name + " - ", 0), 0u) << help.out;
      EXPECT_NE(help.out.find("Usage: " + name + " [--help | --version]"), std::string::npos)
          << help.out;
    }
    for (const char* option : {"--version", "-V"}) {
      const ProgramRun version = run_program(program, {option}, dir);
      EXPECT_EQ(version.status, 0) << name << " " << option;
      EXPECT_EQ(version.out, name + " " + CIRQ_EXPECTED_VERSION + "\n");
      EXPECT_EQ(version.err, "");
    }
    // An unknown option, a file name, and two options that are each valid alone: the last case
    // shows that more than one argument is refused too.
    for (const std::vector<std::string>& args :
         std::vector<std::vector<std::string>>{{"--frobnicate"}, {"circuit.cqi"}, {"-V", "-h"}}) {
      const ProgramRun bad = run_program(program, args, dir, "exi\n");
      EXPECT_EQ(bad.status, 2) << name << " " << args[0];
      EXPECT_EQ(bad.out, "") << name << " " << args[0];
      const std::size_t line_end = bad.err.find('\n');
      // This has to stop the test: npos + 1 wraps to 0, and the usage check below would then look
      // at the first line instead of the second.
      ASSERT_NE(line_end, std::string::npos) << bad.err;
      EXPECT_EQ(bad.err.rfind(name + ": ", 0), 0u) << bad.err;
      EXPECT_EQ(bad.err.substr(line_end + 1).rfind("Usage: " + name + " [--help | --version]", 0),
                0u)
          << bad.err;
      EXPECT_EQ(bad.err.back(), '\n');
      // Two newlines, with one of them at the very end, mean exactly two lines: the complaint and
      // the usage.
      EXPECT_EQ(std::count(bad.err.begin(), bad.err.end(), '\n'), 2) << bad.err;
    }
  }
  // cirq's help names the folders it searches, the installed data folder among them.
  const ProgramRun help = run_program(prefix / "bin/cirq", {"--help"}, dir);
  // The paths are compared with symbolic links resolved, since the temporary folder may itself be
  // reached through a link.
  EXPECT_NE(help.out.find("  " + fs::canonical(dir).string() + "/\n"), std::string::npos)
      << help.out;
  EXPECT_NE(help.out.find("  " + (fs::canonical(prefix) / "share/cirq").string() + "/\n"),
            std::string::npos)
      << help.out;
  EXPECT_NE(help.out.find((fs::canonical(prefix) / "share/man/man1").string()), std::string::npos)
      << help.out;
}

TEST_F(InstallTest, ManualPagesRenderWithoutWarnings) {
  const fs::path man = find_in_path("man"), groff = find_in_path("groff");
  // Skipped only when both are missing; with one of them installed, the pages are still checked by
  // that one.
  if (man.empty() && groff.empty())
    GTEST_SKIP() << "neither man nor groff is installed (Debian: man-db, groff-base)";
  // Child processes inherit this, so the page width does not depend on the terminal the tests are
  // started from. The 1 replaces a value already set.
  setenv("MANWIDTH", "80", 1);
  for (const char* page : {"cirq.1", "cirqcfg.1"}) {
    const fs::path file = prefix / "share/man/man1" / page;
    std::ifstream source(file);
    std::string title;
    std::getline(source, title);
    // Both pages are checked for the same quoted text, "cirq" and the version, in their first
    // line; cirqcfg.1 is no exception.
    EXPECT_NE(title.find(std::string("\"cirq ") + CIRQ_EXPECTED_VERSION + "\""), std::string::npos)
        << page << " carries the project's version: " << title;
    if (!man.empty()) {
      // The -l option formats the given file itself instead of looking a page up by name. Warnings
      // go to the error stream, hence the demand that it be empty.
      const ProgramRun run = run_program(man, {"--warnings", "-l", file.string()}, dir);
      EXPECT_EQ(run.status, 0) << page;
      EXPECT_EQ(run.err, "") << page;
      EXPECT_NE(run.out.find("SYNOPSIS"), std::string::npos) << run.out;
    }
    if (!groff.empty()) {
      // All warnings on (-ww) and no formatted output (-z), so only the error stream and the
      // status tell the result.
      const ProgramRun run = run_program(groff, {"-ww", "-z", "-man", file.string()}, dir);
      EXPECT_EQ(run.status, 0) << page;
      EXPECT_EQ(run.err, "") << page;
    }
  }
}

using MakeTargets = SessionTest;

TEST_F(MakeTargets, CleanLeavesTheWorkingFolder) {
  const fs::path make = find_in_path("make");
  if (make.empty()) GTEST_SKIP() << "make is not installed (Debian: make)";
  const fs::path build = fs::path(dir) / "build", work = fs::path(dir) / "work";
  fs::create_directories(build / "run");
  fs::create_directories(work / "examples");
  { std::ofstream(work / "LOWPASS.CQI") << "a saved circuit\n"; }
  // Variables given on make's command line override ordinary assignments in the makefile, so clean
  // acts on the two folders made here and not on the real build that is running this test.
  const ProgramRun clean = run_program(
      make, {"-C", CIRQ_SOURCE_DIR, "clean", "BUILD=" + build.string(), "WORK=" + work.string()},
      dir);
  ASSERT_EQ(clean.status, 0) << clean.out << clean.err;
  // The build folder must really be gone; otherwise a clean that did nothing would pass the two
  // checks after it.
  EXPECT_FALSE(fs::exists(build));
  EXPECT_TRUE(fs::is_regular_file(work / "LOWPASS.CQI"));
  EXPECT_TRUE(fs::is_directory(work / "examples"));
}

}  // namespace
