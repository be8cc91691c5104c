// Reading an input file whole.
#include "tool/input_file.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

std::string unreadable(int error) { return std::string("cannot be read: ") + std::strerror(error); }

}  // namespace

std::string read_input_file(const std::string& path, std::string& content) {
  // A folder opens as a file here, and reading it throws or gives nothing.
  std::error_code ignored;
  if (std::filesystem::is_directory(path, ignored)) return unreadable(EISDIR);
  errno = 0;
  std::ifstream file(path, std::ios::binary);
  if (!file) return unreadable(errno != 0 ? errno : ENOENT);
  try {
    content.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  } catch (const std::ios_base::failure&) {
    file.setstate(std::ios::badbit);
  }
  if (file.bad()) return unreadable(errno != 0 ? errno : EIO);
  return "";
}
