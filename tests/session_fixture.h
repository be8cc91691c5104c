// Whole sessions in-process: a temporary run folder, scripted input, a fixed clock, and the
// records the program wrote.
#ifndef CIRQ_TESTS_SESSION_FIXTURE_H
#define CIRQ_TESTS_SESSION_FIXTURE_H

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "common/config_image.h"
#include "common/console.h"
#include "common/platform.h"
#include "output/circuit_pages.h"
#include "session/session_record.h"
#include "session/sweep_commands.h"
#include "session/sweep_solve.h"

using Records = std::vector<std::string>;

// Turns \e into the escape character and \" into a double quote, as the texts are quoted.
std::string lit(std::string_view text);
// Shows bytes with ESC as \e, CR as \r, FF as \f and a backslash as \\ (golden transcripts).
std::string escape_bytes(std::string_view bytes);

// A fixed clock (9:05:00 on 3 March 1994 unless changed), a shell that only records what it is
// handed, the files of the current folder (or those of file_system), and a printer that appends
// to CIRQ.PRN there (or fails on request).
class FakePlatform : public Platform {
 public:
  DateTime clock{1994, 3, 3, 9, 5, 0};
  std::vector<std::string> commands;
  int nested_shells = 0;
  bool printer_fails = false;
  FileSystem* file_system = &disk_;

  DateTime now() override { return clock; }
  void run_command(const std::string& line) override { commands.push_back(line); }
  void run_nested_shell() override { ++nested_shells; }
  FileSystem& files() override { return *file_system; }
  std::unique_ptr<PrinterOutput> open_printer(int& error) override;

 private:
  SystemFileSystem disk_;
};

// The configuration of the run folder's CIRQ.CFG.
const ConfigData& shipped_config();
// A session record as start-up leaves it, with the shipped configuration.
std::unique_ptr<SessionRecord> fresh_session();

// A console over scripted input, logging every record; echoes input like a piped session.
struct ScriptedConsole {
  explicit ScriptedConsole(const std::string& input = "") : in(input), con(in, out, true) {
    con.enable_log();
  }
  // The texts of all records written so far (inputs left out).
  Records records() const;
  std::istringstream in;
  std::ostringstream out;
  Console con;
};

// Each test runs in its own temporary folder holding the run folder's CIRQ.CFG and help files.
class SessionTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Runs CIRQ in-process on the script (lines ended by '\n'), as typed at a terminal when
  // terminal is set (lines are then not echoed).
  void run(const std::string& script, bool terminal = false);
  // Everything written to the screen.
  const std::string& screen() const { return screen_; }
  const std::vector<Console::Entry>& log() const { return log_; }
  // The records written in reply to the given occurrence of a typed line, up to the next line
  // read or the next command prompt.
  Records replies_to(const std::string& typed, int occurrence = 1) const;
  // A file of the run folder ("" when it does not exist).
  std::string file(const std::string& name) const;
  void write_file(const std::string& name, const std::string& content) const;

  std::string dir;
  FakePlatform platform;

 private:
  std::string previous_dir_;
  std::string screen_;
  std::vector<Console::Entry> log_;
};

#endif  // CIRQ_TESTS_SESSION_FIXTURE_H
