// The folders keep the build's structure: each layer includes and calls only itself and the
// layers below it (common <- circuit <- analysis <- files, output <- session; CIRQCFG on common
// alone, cirqtool on everything but the session and the output), test support stays out of the
// product folders, and files are opened only through the file system the platform hands out.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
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

// The layers each folder stands on, itself included.
const std::map<std::string, std::vector<std::string>> LAYERS_BELOW = {
    {"common", {"common"}},
    {"circuit", {"common", "circuit"}},
    {"analysis", {"common", "circuit", "analysis"}},
    {"files", {"common", "circuit", "analysis", "files"}},
    {"output", {"common", "circuit", "analysis", "output"}},
    {"session", {"common", "circuit", "analysis", "files", "output", "session"}},
    {"config_tool", {"common", "config_tool"}},
    {"tool", {"common", "circuit", "analysis", "files", "config_tool", "tool"}},
};

bool may_use(const std::string& folder, const std::string& layer) {
  const std::vector<std::string>& below = LAYERS_BELOW.at(folder);
  return std::find(below.begin(), below.end(), layer) != below.end();
}

bool include_allowed(const std::string& folder, const std::string& include) {
  return generated(include) || may_use(folder, include.substr(0, include.find('/')));
}

TEST(Structure, TheIncludeRuleRefusesWhatPointsUpward) {
  struct Case {
    std::string folder, include;
    bool allowed;
  };
  for (const Case& c :
       {Case{"circuit", "common/console.h", true},
        Case{"circuit", "analysis/nodal_solver.h", false},
        Case{"analysis", "session/session_record.h", false},
        Case{"output", "files/file_state.h", false}, Case{"files", "output/output_job.h", false},
        Case{"session", "files/file_records.h", true},
        Case{"tool", "session/session_record.h", false},
        Case{"config_tool", "circuit/circuit_record.h", false},
        Case{"common", "cirq_version.h", true}}) {
    EXPECT_EQ(include_allowed(c.folder, c.include), c.allowed)
        << c.folder << " including " << c.include;
  }
}

TEST(Structure, EveryFolderIncludesOnlyItsOwnLayerAndTheLayersBelow) {
  for (const auto& [folder, below] : LAYERS_BELOW) {
    for (const Source& s : product_sources({folder})) {
      for (const std::string& include : includes_of(s)) {
        EXPECT_TRUE(include_allowed(folder, include)) << s.path << " includes " << include;
      }
    }
  }
}

struct ArchiveSymbols {
  std::set<std::string> defined, undefined;
};

// The external symbols of an archive as nm lists them: kind U (w, v: weak) is undefined.
ArchiveSymbols symbols_of(const std::string& archive) {
  ArchiveSymbols out;
  std::FILE* pipe = popen(("nm -g --format=posix '" + archive + "' 2>/dev/null").c_str(), "r");
  if (pipe == nullptr) return out;
  char line[4096];
  while (std::fgets(line, sizeof line, pipe) != nullptr) {
    std::istringstream fields(line);
    std::string name, kind;
    // Member headers ("lib.a[file.o]:") carry no kind.
    if (!(fields >> name >> kind) || name.back() == ':') continue;
    const bool undefined = kind == "U" || kind == "w" || kind == "v";
    (undefined ? out.undefined : out.defined).insert(name);
  }
  pclose(pipe);
  return out;
}

// The symbols a layer leaves undefined that a layer it may not use defines: its upward (or
// sideways) calls. What no layer defines comes from the system libraries.
std::vector<std::string> calls_out_of_bounds(
    const std::string& layer, const std::set<std::string>& undefined,
    const std::map<std::string, std::set<std::string>>& defined) {
  std::vector<std::string> out;
  for (const std::string& symbol : undefined) {
    for (const auto& [other, symbols] : defined) {
      if (!may_use(layer, other) && symbols.count(symbol) != 0)
        out.push_back(symbol + " of " + other);
    }
  }
  return out;
}

TEST(Structure, TheCallRuleRefusesWhatPointsUpward) {
  const std::map<std::string, std::set<std::string>> defined = {
      {"common", {"_Z5writev"}}, {"circuit", {"_Z5checkv"}}, {"session", {"_Z4loopv"}}};
  EXPECT_TRUE(calls_out_of_bounds("circuit", {"_Z5writev", "memcpy"}, defined).empty());
  EXPECT_EQ(calls_out_of_bounds("circuit", {"_Z4loopv"}, defined),
            std::vector<std::string>{"_Z4loopv of session"});
  EXPECT_EQ(calls_out_of_bounds("common", {"_Z5checkv"}, defined),
            std::vector<std::string>{"_Z5checkv of circuit"});
}

// Each layer's library alone: a static archive links an upward call whenever the higher object
// is pulled in anyway, so the archives' symbols are compared, not the programs'.
TEST(Structure, EveryLibraryCallsOnlyItsOwnLayerAndTheLayersBelow) {
  if (std::system("nm --version > /dev/null 2>&1") != 0)
    GTEST_SKIP() << "nm (binutils) is not installed";
  std::multimap<std::string, std::string> archives;  // a layer may have several
  std::istringstream list(CIRQ_LAYER_ARCHIVES);
  for (std::string entry; std::getline(list, entry, ',');) {
    const std::size_t equals = entry.find('=');
    archives.emplace(entry.substr(0, equals), entry.substr(equals + 1));
  }
  std::map<std::string, ArchiveSymbols> symbols;
  std::map<std::string, std::set<std::string>> defined;
  for (const auto& [layer, archive] : archives) {
    const ArchiveSymbols read = symbols_of(archive);
    ASSERT_FALSE(read.defined.empty()) << archive << " defines nothing";
    symbols[archive] = read;
    defined[layer].insert(read.defined.begin(), read.defined.end());
  }
  ASSERT_EQ(defined.size(), LAYERS_BELOW.size());
  for (const auto& [layer, archive] : archives) {
    for (const std::string& call : calls_out_of_bounds(layer, symbols[archive].undefined, defined)) {
      ADD_FAILURE() << layer << " calls " << call;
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
