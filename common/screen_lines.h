// Screen records kept in the order they were made, for a pass that runs without a console (the
// check pass): the caller writes them, or leaves them unwritten.
#ifndef CIRQ_COMMON_SCREEN_LINES_H
#define CIRQ_COMMON_SCREEN_LINES_H

#include <string>
#include <string_view>
#include <vector>

#include "common/console.h"

class ScreenLines {
 public:
  // As Console::say and Console::write_open on the screen.
  void say(std::string_view record) { records_.push_back({std::string(record), false}); }
  void write_open(std::string_view record) { records_.push_back({std::string(record), true}); }

  void write_to(Console& con) const {
    for (const Record& r : records_) {
      if (r.open) {
        con.write_open(Unit::Screen, r.text);
      } else {
        con.say(r.text);
      }
    }
  }
  bool empty() const { return records_.empty(); }

 private:
  struct Record {
    std::string text;
    bool open = false;
  };
  std::vector<Record> records_;
};

#endif  // CIRQ_COMMON_SCREEN_LINES_H
