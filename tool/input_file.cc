// Reading an input file whole.
#include "tool/input_file.h"

#include <cerrno>
#include <cstring>

#include "common/system_file_system.h"

namespace {

std::string unreadable(int error) { return std::string("cannot be read: ") + std::strerror(error); }

// A size in the largest binary unit that divides it.
std::string size_text(std::size_t bytes) {
  if (bytes % (std::size_t{1} << 20) == 0) return std::to_string(bytes >> 20) + " MiB";
  if (bytes % (std::size_t{1} << 10) == 0) return std::to_string(bytes >> 10) + " KiB";
  return std::to_string(bytes) + " bytes";
}

}  // namespace

std::string input_file_problem(int error, bool too_large, std::size_t limit) {
  if (error == EINVAL) return "cannot be read: not a regular file (a named pipe, a device or a socket)";
  if (error != 0) return unreadable(error);
  if (too_large) return "cannot be read: larger than " + size_text(limit) + ", the most such a file may hold";
  return "";
}

std::string read_input_file(const std::string& path, std::string& content, std::size_t limit) {
  SystemFileSystem files;
  // A file known to be too large is refused without reading it; one that grows while it is read
  // is stopped just past the limit.
  FileStatus before;
  const bool too_large = files.status(path, before) == 0 && before.regular && before.size > limit;
  const int error = too_large ? 0 : read_regular_file(files, path, limit, content);
  const std::string problem = input_file_problem(error, too_large || content.size() > limit, limit);
  if (!problem.empty()) content.clear();
  return problem;
}
