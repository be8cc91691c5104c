// The search folders of the data files.
#include "common/data_folders.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "common/file_system.h"

namespace fs = std::filesystem;

namespace {

// Works out which folders may hold a data file and picks the path to open. Both the folder list
// and the search take the executable's folder and its share/cirq neighbour from
// installation_folders, and as_folder ends each with a slash so that a file name can be appended
// directly. Nothing is cached: each call asks the system again.
std::string as_folder(const fs::path& p) {
  std::string text = p.lexically_normal().string();
  if (text.empty()) return text;
  if (text.back() != '/') text += '/';
  return text;
}

// The folders after the current one: the executable's folder and ../share/cirq/ beside it.
std::vector<std::string> installation_folders() {
  std::vector<std::string> folders;
  const std::string exe = executable_folder();
  if (exe.empty()) return folders;
  folders.push_back(exe);
  // The ".." is resolved in the text alone: "/opt/bin/" gives "/opt/share/cirq/", whether or not
  // that folder exists.
  folders.push_back(as_folder(fs::path(exe) / ".." / "share" / "cirq"));
  return folders;
}

}  // namespace

std::string executable_folder() {
  std::error_code error;
  const fs::path exe = fs::read_symlink("/proc/self/exe", error);
  if (error || exe.empty()) return "";
  return as_folder(exe.parent_path());
}

std::vector<std::string> data_folders() {
  std::vector<std::string> folders;
  std::error_code error;
  const fs::path current = fs::current_path(error);
  if (!error) folders.push_back(as_folder(current));
  for (const std::string& folder : installation_folders()) {
    // Started from the executable's own folder, the program would otherwise list that folder
    // twice.
    if (std::find(folders.begin(), folders.end(), folder) == folders.end())
      folders.push_back(folder);
  }
  return folders;
}

std::string find_data_file(std::string_view name, const FileExists& exists) {
  const std::string bare(name);
  if (exists(bare)) return bare;
  for (const std::string& folder : installation_folders()) {
    const std::string path = folder + bare;
    if (exists(path)) return path;
  }
  return bare;
}

std::string find_data_file(std::string_view name, FileSystem& files) {
  return find_data_file(name, [&files](const std::string& path) {
    FileStatus status;
    // Any status error counts as not there, and the search moves on.
    return files.status(path, status) == 0;
  });
}
