// The session fixture.
#include "tests/session_fixture.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "session/start_up.h"

namespace fs = std::filesystem;

// Runs whole CIRQ sessions inside the test process and keeps what they wrote for the checks. SetUp
// makes a temporary folder, copies in the configuration and help files and makes it the current
// folder, so that relative names land there; TearDown goes back and removes it. run feeds a script
// through a console on string streams and stores the screen text and the log, which replies_to
// then searches. Each run replaces both, so a test has to look at one session's results before it
// starts the next.
std::string lit(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'e') {
      out += '\x1b';
      ++i;
    } else if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == '"') {
      out += '"';
      ++i;
    } else {
      out += text[i];
    }
  }
  return out;
}

std::string escape_bytes(std::string_view bytes) {
  std::string out;
  for (char c : bytes) {
    switch (c) {
      case '\x1b': out += "\\e"; break;
      case '\r': out += "\\r"; break;
      case '\f': out += "\\f"; break;
      case '\\': out += "\\\\"; break;
      default: out += c;
    }
  }
  return out;
}

std::unique_ptr<PrinterOutput> FakePlatform::open_printer(int& error) {
  if (printer_fails) {
    error = 13;
    return nullptr;
  }
  return Platform::open_printer(error);
}

const ConfigData& shipped_config() {
  // Loaded on the first call and kept for later ones, so a failed load is reported only in the
  // test that happened to call first.
  static const ConfigData config = [] {
    std::ifstream file(std::string(CIRQ_RUN_DIR) + "/CIRQ.CFG", std::ios::binary);
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    ConfigData c;
    if (!load_config(bytes, c)) ADD_FAILURE() << "cannot read " << CIRQ_RUN_DIR << "/CIRQ.CFG";
    return c;
  }();
  return config;
}

std::unique_ptr<SessionRecord> fresh_session() {
  auto s = std::make_unique<SessionRecord>();
  s->config = shipped_config();
  set_initial_values(*s);
  return s;
}

Records ScriptedConsole::records() const {
  Records r;
  for (const auto& e : con.log()) {
    if (!e.input) r.push_back(e.text);
  }
  return r;
}

void SessionTest::SetUp() {
  previous_dir_ = fs::current_path().string();
  char pattern[] = "/tmp/cirq_test_XXXXXX";
  // mkdtemp writes the folder's name over the X's, which is why pattern is a writable array and is
  // read back afterwards.
  ASSERT_NE(mkdtemp(pattern), nullptr);
  dir = pattern;
  for (const char* name : {"CIRQ.CFG", "CIRQMAIN.HLP", "CIRQCKT.HLP"}) {
    const fs::path from = fs::path(CIRQ_RUN_DIR) / name;
    if (fs::exists(from)) fs::copy_file(from, fs::path(dir) / name);
  }
  fs::current_path(dir);
}

void SessionTest::TearDown() {
  fs::current_path(previous_dir_);
  std::error_code ignored;
  fs::remove_all(dir, ignored);
}

void SessionTest::run(const std::string& script, bool terminal) {
  std::istringstream in(script);
  std::ostringstream out;
  // The console's flag asks for echo, the opposite of terminal.
  Console con(in, out, !terminal);
  con.enable_log();
  EXPECT_EQ(run_cirq(con, platform), 0);
  screen_ = out.str();
  log_ = con.log();
}

Records SessionTest::replies_to(const std::string& typed, int occurrence) const {
  Records replies;
  bool collecting = false;
  int seen = 0;
  for (const auto& e : log_) {
    if (e.input) {
      if (collecting) break;
      // Only a match raises seen: with "nod" typed twice and occurrence 2, the first brings it to
      // 1 and the second starts collecting.
      if (e.text == typed && ++seen == occurrence) collecting = true;
      continue;
    }
    if (!collecting) continue;
    // Whole records are compared, so a reply that merely contains these colours does not end the
    // collection.
    if (e.text == "\x1b[1m\x1b[40m\x1b[33m" || e.text == " \x1b[1m\x1b[40m\x1b[33m" ||
        e.text == " \x1b[1m\x1b[44m\x1b[37m") {
      break;
    }
    replies.push_back(e.text);
  }
  return replies;
}

std::string SessionTest::file(const std::string& name) const {
  std::ifstream in(fs::path(dir) / name, std::ios::binary);
  if (!in) return "";
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void SessionTest::write_file(const std::string& name, const std::string& content) const {
  std::ofstream out(fs::path(dir) / name, std::ios::binary);
  out << content;
}
