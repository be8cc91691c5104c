// Output tests: a session with a chosen output unit over a scripted console whose printer is a
// string, and the lines each unit received.
#ifndef CIRQ_TESTS_SUPPORT_OUTPUT_TEST_SUPPORT_H
#define CIRQ_TESTS_SUPPORT_OUTPUT_TEST_SUPPORT_H

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "common/text_format.h"
#include "session/session_record.h"
#include "tests/session_fixture.h"

struct OutputRun {
  explicit OutputRun(Unit unit, const std::string& input = "") : sc(input), s(fresh_session()) {
    sc.con.attach_printer(std::make_unique<PrinterOutput>(&printed));
    s->output.currentOutput = unit;
    s->output.selectedOutput = unit;
  }

  // The lines of a unit's bytes; the last line counts even while its line end is still owed.
  static std::vector<std::string> lines_of(const std::string& bytes) {
    std::vector<std::string> lines;
    std::string line;
    for (char c : bytes) {
      if (c == '\n') {
        lines.push_back(line);
        line.clear();
      } else {
        line += c;
      }
    }
    if (!line.empty()) lines.push_back(line);
    return lines;
  }
  // Ends the printer (its last line end is owed until then): call when the output is complete.
  std::vector<std::string> printed_lines() {
    sc.con.detach_printer();
    return lines_of(printed.str());
  }
  std::vector<std::string> screen_lines() const { return lines_of(sc.out.str()); }
  // The records written to the screen, in order (inputs left out).
  Records screen_records() const {
    Records r;
    for (const auto& e : sc.con.log()) {
      if (!e.input && e.unit == Unit::Screen) r.push_back(e.text);
    }
    return r;
  }

  std::stringbuf printed;  // outlives the printer stream the console owns
  ScriptedConsole sc;
  std::unique_ptr<SessionRecord> s;
  FakePlatform sys;
};

#endif  // CIRQ_TESTS_SUPPORT_OUTPUT_TEST_SUPPORT_H
