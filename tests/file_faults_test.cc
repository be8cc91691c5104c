// Every file operation of a write, failed in turn with each error a disk gives: wri over an
// existing circuit file, sav over an existing solution file, wri of a new file, and CIRQCFG
// writing CIRQ.CFG. Up to and including the rename, a failure leaves the old file byte for
// byte (a new name: nothing), no temporary file and no open handle, tells the user with the
// program's message and keeps the names in memory. A failure after the rename (syncing the
// folder) leaves the whole new file, counts as written and warns that the write may not survive
// a power loss.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "common/text_format.h"
#include "config_tool/config_dialogue.h"
#include "config_tool/config_writer.h"
#include "files/circuit_file.h"
#include "session/start_up.h"
#include "tests/session_fixture.h"
#include "tests/support/memory_file_system.h"
#include "tests/support/test_circuit.h"

namespace {

constexpr int ERRORS[] = {ENOSPC, EIO, EACCES, EEXIST, EFBIG};

const std::string CANCELLED = "   Disk Operation cancelled";
const std::string CONFIG_WRITTEN = "         CIRQ.CFG written...";

// The names a write changes: the circuit's and the remembered solution's, with its save time.
struct Names {
  std::string circuit;
  std::string solution;
  std::string stamp;
  bool operator==(const Names&) const = default;
};

Names names_of(const SessionRecord& s) {
  const TimeStamp& t = s.files.solutionTimeStamp;
  return {s.circuit.circuit_name.str(), s.files.solutionName.str(),
          std::to_string(t.hour) + ":" + std::to_string(t.minute) + " " + std::to_string(t.year)};
}

// One run of a program on memory files, with the n-th file operation of the write (counted from
// the end of the set-up commands) failing with error; n = 0 fails nothing.
struct WriteRun {
  MemoryFileSystem files;
  Records records;
  Names before;  // after the set-up commands
  Names after;   // after the last command
  std::vector<std::string> write_operations;
};

struct Case {
  const char* what;
  std::string target;      // the file written
  std::string old_content; // "" for a new name
  std::string setup;       // commands before the write
  int setup_commands;
  std::string write;       // the write and its answers
  bool cirqcfg = false;
};

void lay_run_files(MemoryFileSystem& files) {
  std::ifstream in(std::string(CIRQ_RUN_DIR) + "/CIRQ.CFG", std::ios::binary);
  files.put("CIRQ.CFG", std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
}

void run_case(const Case& c, long n, int error, WriteRun& run) {
  if (!c.cirqcfg) lay_run_files(run.files);
  run.files.put("SRC.CQI", rc_low_pass_file());
  if (!c.old_content.empty()) run.files.put(c.target, c.old_content, 0640);
  FakePlatform sys;
  sys.file_system = &run.files;
  ScriptedConsole sc(c.setup + c.write + "exi\n");
  std::size_t first_write_operation = 0;
  const auto arm = [&] {
    first_write_operation = run.files.operations().size();
    if (n > 0) run.files.fail_operation(n, error);
  };
  if (c.cirqcfg) {
    arm();
    run_cirqcfg(sc.con, sys);
  } else {
    int commands = 0;
    run_cirq(sc.con, sys, [&](const SessionRecord& s) {
      run.after = names_of(s);
      if (++commands == c.setup_commands) {
        run.before = run.after;
        arm();
      }
    });
  }
  const auto& all = run.files.operations();
  run.write_operations.assign(all.begin() + static_cast<long>(first_write_operation), all.end());
  run.records = sc.records();
}

bool has_record(const Records& r, const std::string& text) { return std::find(r.begin(), r.end(), text) != r.end(); }

int overwrite_questions(const Records& r) {
  int n = 0;
  for (const std::string& record : r) n += record.find("already exists; Over-Write? [y/N]") != std::string::npos;
  return n;
}

bool has_temporary(const MemoryFileSystem& files) {
  for (const std::string& name : files.names()) {
    if (name.find(".cirq_") != std::string::npos) return true;
  }
  return false;
}

// The position (from 1) of the first operation of the write run that starts with the word.
long position_of(const std::vector<std::string>& operations, const std::string& word) {
  for (std::size_t i = 0; i < operations.size(); ++i) {
    if (operations[i].rfind(word + " ", 0) == 0) return static_cast<long>(i) + 1;
  }
  return 0;
}

void check_every_failure(const Case& c) {
  WriteRun clean;
  run_case(c, 0, 0, clean);
  const std::string written = clean.files.content(c.target);
  ASSERT_FALSE(written.empty()) << c.what;
  ASSERT_NE(written, c.old_content);
  const long first_write = position_of(clean.write_operations, "write");
  const long in_place = std::max(position_of(clean.write_operations, "rename"),
                                 position_of(clean.write_operations, "link"));
  ASSERT_GT(first_write, 0);
  ASSERT_GT(in_place, first_write);
  ASSERT_EQ(clean.write_operations.back().rfind("sync_folder", 0), 0u);

  for (const int error : ERRORS) {
    long n = 1;
    for (;; ++n) {
      WriteRun run;
      run_case(c, n, error, run);
      const std::string failed = run.files.failed_operation();
      if (failed.empty()) break;  // the write ended before its n-th operation
      SCOPED_TRACE(std::string(c.what) + ": operation " + std::to_string(n) + " (" + failed + ") fails with " +
                   std::strerror(error));
      EXPECT_EQ(run.files.open_handles(), 0);
      const bool opening = n < first_write;
      const bool name_clash = failed.rfind("create_new", 0) == 0 && error == EEXIST;
      if (name_clash) {
        // The temporary name was taken: another is chosen and the write goes on.
        EXPECT_EQ(run.files.content(c.target), written);
        EXPECT_FALSE(has_temporary(run.files));
        continue;
      }
      if (opening && error == EEXIST && !c.cirqcfg) {
        // To the dialogue the name exists: it asks whether to overwrite, and the answer the
        // script has next decides.
        // (Over an existing file the first check finds it anyway: no question more than usual.)
        const bool usual = n == 1 && !c.old_content.empty();
        EXPECT_EQ(overwrite_questions(run.records), overwrite_questions(clean.records) + (usual ? 0 : 1));
        EXPECT_FALSE(has_temporary(run.files));
        if (run.files.content(c.target) == written) {
          EXPECT_EQ(run.after, clean.after);
        } else {
          EXPECT_EQ(run.files.content(c.target), c.old_content);
          EXPECT_EQ(run.after, run.before);
          EXPECT_TRUE(has_record(run.records, CANCELLED));
        }
        continue;
      }
      if (n <= in_place) {
        if (c.old_content.empty()) {
          EXPECT_FALSE(run.files.exists(c.target));
        } else {
          EXPECT_EQ(run.files.content(c.target), c.old_content);
          EXPECT_EQ(run.files.mode(c.target), 0640u);
        }
        EXPECT_FALSE(has_temporary(run.files));
        if (c.cirqcfg) {
          EXPECT_TRUE(has_record(run.records, std::string("  Error ") + (opening ? "opening" : "writing") +
                                                  " CFG file, error code = " + format_int(error, 5)));
          EXPECT_FALSE(has_record(run.records, CONFIG_WRITTEN));
        } else {
          EXPECT_EQ(run.after, run.before);
          EXPECT_TRUE(has_record(run.records, " Disk operations ERROR...code =" + format_int(error, 5)));
          EXPECT_TRUE(has_record(run.records, CANCELLED));
        }
        continue;
      }
      // After the rename: the new file is whole and counts as written.
      EXPECT_EQ(run.files.content(c.target), written);
      if (!c.old_content.empty()) {
        EXPECT_EQ(run.files.mode(c.target), 0640u);
      }
      if (c.cirqcfg) {
        EXPECT_TRUE(has_record(run.records, CONFIG_WRITTEN));
      } else {
        EXPECT_EQ(run.after, clean.after);
        EXPECT_FALSE(has_record(run.records, CANCELLED));
      }
      const std::string warning = "Warning...written, but not confirmed by the disk (code =" + format_int(error, 5) +
                                  "): it may not survive a power loss";
      if (failed.rfind("sync_folder", 0) == 0) {
        EXPECT_FALSE(has_temporary(run.files));
        EXPECT_TRUE(has_record(run.records, (c.cirqcfg ? "  " : " \x1b[35m ") + warning));
      } else {
        // The temporary second name of a linked new file could not be removed: the file is
        // whole under its name; the stray hidden name is all that is left.
        EXPECT_EQ(failed.rfind("remove", 0), 0u);
        EXPECT_TRUE(has_temporary(run.files));
      }
    }
    EXPECT_GT(n, in_place + 1) << "every operation up to the folder's sync was failed";
  }
}

const std::string OLD_CIRCUIT = "old circuit file\r\n";
const std::string OLD_SOLUTION = "old solution file\r\n";
const std::string OLD_CONFIG(3240, 'x');

TEST(FileFaults, WriteOverAnExistingCircuitFile) {
  check_every_failure({"wri over FILTER.CQI", "FILTER.CQI", OLD_CIRCUIT, "rea src\n", 1, "wri filter\ny\n"});
}

TEST(FileFaults, SaveOverAnExistingSolutionFile) {
  check_every_failure({"sav over RC.CQA", "RC.CQA", OLD_SOLUTION, "rea src\nfre 1,1k,-10\nprf\n", 3, "sav rc\ny\n"});
}

TEST(FileFaults, WriteOfANewFile) {
  check_every_failure({"wri of NEWCKT.CQI", "NEWCKT.CQI", "", "rea src\n", 1, "wri newckt\n"});
}

TEST(FileFaults, ConfigurationProgramWritingCirqCfg) {
  // Colour display, an 80386 with a coprocessor; the fixed clock stands still, so the clock
  // question comes and is declined; the summary is accepted.
  Case c{"CIRQCFG over CIRQ.CFG", "CIRQ.CFG", OLD_CONFIG, "", 0, "y\ne\na\nn\n\n", true};
  check_every_failure(c);
  WriteRun clean;
  run_case(c, 0, 0, clean);
  const ConfigFileBytes expected = build_config_file(true);
  EXPECT_EQ(clean.files.content("CIRQ.CFG"), std::string(expected.begin(), expected.end()));
}

}  // namespace
