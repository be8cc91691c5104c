// Writing an output into its target.
#include "tool/output_file.h"

#include <cstring>
#include <ostream>

#include "common/atomic_file.h"
#include "common/file_system.h"
#include "common/system_file_system.h"
#include "common/utf8_text.h"

int write_output_file(FileSystem& files, const std::string& path, std::string_view content) {
  FileStatus target;
  if (files.status(path, target) != 0 || target.regular || target.folder) {
    return write_whole_file(files, path, content, false);
  }
  // A rename would put a regular file in place of /dev/null or a pipe that a reader waits on.
  int handle = -1;
  if (const int e = files.open_existing_for_writing(path, handle); e != 0) return e;
  const int written = write_all(files, handle, content.data(), content.size());
  const int closed = files.close(handle);
  return written != 0 ? written : closed;
}

bool write_tool_output(const std::string& path, std::string_view written, std::ostream& out,
                       std::ostream& err) {
  // A sweep of numbers is ASCII throughout: written as it stands, not copied.
  std::string replaced;
  std::string_view content = written;
  if (!is_well_formed_utf8(written)) {
    replaced = well_formed_utf8(written);
    content = replaced;
  }
  if (path == "-") {
    out << content;
    return true;
  }
  SystemFileSystem files;
  if (const int error = write_output_file(files, path, content); error != 0) {
    err << "cirqtool: cannot write " << path << ": " << std::strerror(error) << "\n";
    return false;
  }
  return true;
}
