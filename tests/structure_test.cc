// The folders keep the build's structure: common/ at the bottom, session/ at the top of CIRQ,
// CIRQCFG on common/ alone, test support out of the product folders, and the files opened only
// through the file system the platform hands out.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const std::vector<std::string> PRODUCT_FOLDERS = {"common", "session", "circuit", "analysis",
                                                  "output", "files",   "config_tool", "tool"};

struct Source {
  std::string path;  // from the source root, e.g. "circuit/find_branch.cc"
  std::vector<std::string> lines;
};

bool is_test(const std::string& path) {
  return path.size() > 8 && path.compare(path.size() - 8, 8, "_test.cc") == 0;
}

// The product sources (tests left out) of the folders.
std::vector<Source> product_sources(const std::vector<std::string>& folders) {
  std::vector<Source> out;
  for (const std::string& folder : folders) {
    for (const auto& entry : fs::recursive_directory_iterator(fs::path(CIRQ_SOURCE_DIR) / folder)) {
      const std::string ext = entry.path().extension().string();
      if (!entry.is_regular_file() || (ext != ".cc" && ext != ".h")) continue;
      Source s{fs::relative(entry.path(), CIRQ_SOURCE_DIR).string(), {}};
      if (is_test(s.path)) continue;
      std::ifstream in(entry.path());
      for (std::string line; std::getline(in, line);) s.lines.push_back(line);
      out.push_back(std::move(s));
    }
  }
  return out;
}

// The quoted includes of a source ("session/start_up.h").
std::vector<std::string> includes_of(const Source& s) {
  std::vector<std::string> out;
  for (const std::string& line : s.lines) {
    if (line.rfind("#include \"", 0) != 0) continue;
    const std::size_t end = line.find('"', 10);
    if (end != std::string::npos) out.push_back(line.substr(10, end - 10));
  }
  return out;
}

bool starts_with(const std::string& text, const std::string& head) { return text.rfind(head, 0) == 0; }

// Whether the line holds the token neither as the end of a longer name (Console::write is not
// ::write) nor as a member called on an object (files.rename is the file system's).
bool holds_token(const std::string& line, const std::string& token) {
  for (std::size_t at = line.find(token); at != std::string::npos; at = line.find(token, at + 1)) {
    const unsigned char before = at == 0 ? ' ' : static_cast<unsigned char>(line[at - 1]);
    const bool member = before == '.' || (before == '>' && at >= 2 && line[at - 2] == '-');
    if (!std::isalnum(before) && before != '_' && !member) return true;
  }
  return false;
}

// Made by the build, beside no folder.
bool generated(const std::string& include) { return include.find('/') == std::string::npos; }

TEST(Structure, BelowTheSessionOnlyTheSessionRecordIsIncluded) {
  for (const Source& s : product_sources({"common", "circuit", "analysis", "output", "files", "config_tool", "tool"})) {
    for (const std::string& include : includes_of(s)) {
      if (starts_with(include, "session/")) {
        EXPECT_EQ(include, "session/session_record.h") << s.path;
      }
    }
  }
}

TEST(Structure, FoundationAndConfigurationProgramStandOnTheFoundationAlone) {
  struct Case {
    std::string folder;
    std::vector<std::string> allowed;
  };
  for (const Case& c : {Case{"common", {"common/"}}, Case{"config_tool", {"common/", "config_tool/"}}}) {
    for (const Source& s : product_sources({c.folder})) {
      for (const std::string& include : includes_of(s)) {
        bool ok = generated(include);
        for (const std::string& folder : c.allowed) ok = ok || starts_with(include, folder);
        EXPECT_TRUE(ok) << s.path << " includes " << include;
      }
    }
  }
}

TEST(Structure, ProductFoldersHoldNoTestSupport) {
  for (const Source& s : product_sources(PRODUCT_FOLDERS)) {
    const std::string name = fs::path(s.path).filename().string();
    EXPECT_EQ(name.find("test"), std::string::npos) << s.path << " is test support";
    EXPECT_EQ(name.find("bench"), std::string::npos) << s.path << " is benchmark support";
    for (const std::string& line : s.lines) {
      if (!starts_with(line, "#include")) continue;
      EXPECT_EQ(line.find("tests/"), std::string::npos) << s.path << ": " << line;
      EXPECT_EQ(line.find("gtest"), std::string::npos) << s.path << ": " << line;
      EXPECT_EQ(line.find("benchmark/"), std::string::npos) << s.path << ": " << line;
    }
  }
}

TEST(Structure, BothProgramsOpenFilesOnlyThroughTheirFileSystem) {
  // The file system's interface and the machine's implementation of it; the signal handler, which may only remove the noted
  // temporary file with a direct call; the build step that writes the configuration image;
  // the search for the executable's folder and the manual pages' folder (no data file).
  const std::vector<std::string> exempt = {"common/file_system.h", "common/system_file_system.h",
                                           "common/system_file_system.cc", "common/signal_ending.cc",
                                           "config_tool/make_config_image.cc", "common/data_folders.cc",
                                           "session/cirq_help.cc"};
  const std::vector<std::string> calls = {"fopen(",  "ifstream", "ofstream", "fstream>", "::open(",  "::read(",
                                          "::write(", "::close(", "fsync(",   "::link(",   "rename(",  "unlink(",
                                          "::stat(",  "lstat(",   "access(",  "opendir(",  "filesystem>", "remove("};
  for (const Source& s : product_sources({"common", "session", "circuit", "analysis", "output", "files", "config_tool"})) {
    if (std::find(exempt.begin(), exempt.end(), s.path) != exempt.end()) continue;
    for (const std::string& line : s.lines) {
      for (const std::string& call : calls) EXPECT_FALSE(holds_token(line, call)) << s.path << ": " << line;
    }
  }
}

}  // namespace
