// Golden transcripts: tests/transcripts/<area>/<case>.in is typed into CIRQ and the screen, from
// the first prompt on, must equal <case>.out (ESC shown as \e, CR \r, FF \f, backslash \\).
// Files in <case>.files/ are laid into the run folder first; a printer file written during the
// run is compared after a line "=== CIRQ.PRN ===". CIRQ_UPDATE_TRANSCRIPTS=1 rewrites the .out
// files, which must then be read line by line before they are committed.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/session_fixture.h"

namespace fs = std::filesystem;

namespace {

struct TranscriptCase {
  std::string name;
  fs::path input;
};

void PrintTo(const TranscriptCase& c, std::ostream* os) { *os << c.name; }

std::vector<TranscriptCase> find_cases() {
  std::vector<TranscriptCase> cases;
  const fs::path root = fs::path(CIRQ_SOURCE_DIR) / "tests" / "transcripts";
  if (!fs::exists(root)) return cases;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    if (entry.path().extension() != ".in") continue;
    std::string name = fs::relative(entry.path(), root).replace_extension().string();
    std::replace_if(name.begin(), name.end(), [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
    cases.push_back({name, entry.path()});
  }
  std::sort(cases.begin(), cases.end(), [](const auto& a, const auto& b) { return a.name < b.name; });
  return cases;
}

std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The first line where two texts differ, for the failure message.
std::string first_difference(const std::string& expected, const std::string& actual) {
  std::istringstream e(expected), a(actual);
  std::string le, la;
  for (int line = 1;; ++line) {
    const bool ge = static_cast<bool>(std::getline(e, le));
    const bool ga = static_cast<bool>(std::getline(a, la));
    if (!ge && !ga) return "no difference";
    if (!ge || !ga || le != la) {
      return "line " + std::to_string(line) + "\n  expected: " + (ge ? le : "<end>") +
             "\n  actual:   " + (ga ? la : "<end>");
    }
  }
}

class TranscriptTest : public SessionTest, public ::testing::WithParamInterface<TranscriptCase> {};

TEST_P(TranscriptTest, ScreenMatchesGolden) {
  const TranscriptCase& c = GetParam();
  fs::path files = c.input;
  files.replace_extension(".files");
  if (fs::is_directory(files)) {
    for (const auto& entry : fs::directory_iterator(files)) {
      fs::copy_file(entry.path(), fs::path(dir) / entry.path().filename(), fs::copy_options::overwrite_existing);
    }
  }
  run(read_file(c.input));
  std::string shown = screen();
  const std::size_t first_prompt = shown.find("\x1b[1m\x1b[40m\x1b[33m");
  if (first_prompt != std::string::npos) shown.erase(0, first_prompt);
  std::string actual = escape_bytes(shown);
  if (fs::exists(fs::path(dir) / "CIRQ.PRN")) actual += "\n=== CIRQ.PRN ===\n" + escape_bytes(file("CIRQ.PRN"));

  fs::path golden = c.input;
  golden.replace_extension(".out");
  if (std::getenv("CIRQ_UPDATE_TRANSCRIPTS") != nullptr) {
    std::ofstream(golden, std::ios::binary) << actual;
    return;
  }
  const std::string expected = read_file(golden);
  EXPECT_TRUE(expected == actual) << c.input << ": " << first_difference(expected, actual);
}

INSTANTIATE_TEST_SUITE_P(Transcripts, TranscriptTest, ::testing::ValuesIn(find_cases()),
                         [](const auto& info) { return info.param.name; });

}  // namespace
