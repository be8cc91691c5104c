// Start-up: CIRQ.CFG read, unscrambled and distributed, initial values, banner, loop.
#include "session/start_up.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "common/ansi.h"
#include "common/config_layout.h"
#include "common/console.h"
#include "common/data_folders.h"
#include "common/platform.h"
#include "output/output_job.h"
#include "session/command_loop.h"
#include "session/session_commands.h"
#include "session/session_record.h"
#include "session/session_texts.h"

namespace {

// Reads the record, with the voltage-source block after it where the file has one, and no
// more: a device that never ends is not read to its end, and a folder of that name fails to
// read as a missing file does.
bool read_configuration_file(FileSystem& files, std::vector<std::uint8_t>& bytes) {
  std::string content;
  if (read_regular_file(files, find_data_file("CIRQ.CFG", files), config_layout::FILE_SIZE, content) != 0) return false;
  if (content.size() < config_layout::IMAGE_SIZE) return false;
  bytes.resize(std::min(content.size(), config_layout::FILE_SIZE));
  std::memcpy(bytes.data(), content.data(), bytes.size());
  return true;
}

}  // namespace

namespace {

void show_banner(const SessionRecord& s, Console& con) {
  std::string record = " " ANSI_RESET ANSI_CLEAR_SCREEN ANSI_HOME ANSI_ON_BLUE ANSI_BOLD;
  record += std::string(76 * 20, ' ');  // 19 lines of 80 columns in the background colour
  record += ANSI_HOME;
  record += s.config.banner.columns(1, config_layout::BANNER_SHOWN);
  con.say(record);
}

}  // namespace

int run_cirq(Console& con, Platform& sys, const CommandObserver& after_each) {
  std::vector<std::uint8_t> bytes;
  auto s = std::make_unique<SessionRecord>();
  if (!read_configuration_file(sys.files(), bytes) || !load_config(bytes, s->config)) {
    con.say(" " ANSI_RED " Error...unable to read Configuration File...CIRQ terminated");
    con.say(texts::NORMAL_COLOURS);
    con.say(std::string(" ") + std::string(texts::PROGRAM_STOPPED));
    con.finish();
    return 0;
  }
  return run_configured_cirq(*s, con, sys, after_each);
}

int run_configured_cirq(SessionRecord& s, Console& con, Platform& sys, const CommandObserver& after_each) {
  set_initial_values(s);
  try {
    con.say(texts::NORMAL_COLOURS);
    show_banner(s, con);
    run_command_loop(s, con, sys, after_each);
  } catch (const EndOfInput&) {
    exit_program(s, con);
  }
  report_printer_failure(s.output, con, con.detach_printer());
  con.finish();
  return 0;
}

int run_cirq(std::istream& in, std::ostream& out, Platform& sys, bool echo_input) {
  Console con(in, out, echo_input);
  return run_cirq(con, sys);
}
