// Writing an output into its target.
#include "tool/output_file.h"

#include <cstring>
#include <ostream>

#include "common/atomic_file.h"
#include "common/file_system.h"
#include "common/system_file_system.h"
#include "common/utf8_text.h"

int write_output_file(FileSystem& files, const std::string& path, std::string_view content) {
  return write_output_file(files, path, std::vector<std::string_view>{content});
}

int write_output_file(FileSystem& files, const std::string& path,
                      const std::vector<std::string_view>& pieces) {
  FileStatus target;
  if (files.status(path, target) != 0 || target.regular || target.folder) {
    AtomicFile file(files);
    if (const int e = file.open(path, false); e != 0) return e;
    for (const std::string_view piece : pieces) file.write(piece);
    const AtomicFile::Outcome outcome = file.commit();
    return outcome.written ? 0 : outcome.error;
  }
  // A rename would put a regular file in place of /dev/null or a pipe that a reader waits on.
  int handle = -1;
  if (const int e = files.open_existing_for_writing(path, handle); e != 0) return e;
  int written = 0;
  for (const std::string_view piece : pieces) {
    if (written == 0) written = write_all(files, handle, piece.data(), piece.size());
  }
  const int closed = files.close(handle);
  return written != 0 ? written : closed;
}

namespace {

bool write_pieces(const std::string& path, const std::vector<std::string_view>& pieces,
                  std::ostream& out, std::ostream& err) {
  // A sweep of numbers is ASCII throughout: written as it stands, not joined or copied.
  std::string replaced;
  std::vector<std::string_view> content = pieces;
  bool well_formed = true;
  for (const std::string_view piece : pieces)
    well_formed = well_formed && is_well_formed_utf8(piece);
  if (!well_formed) {
    for (const std::string_view piece : pieces) replaced += piece;
    replaced = well_formed_utf8(replaced);
    content = {replaced};
  }
  if (path == "-") {
    for (const std::string_view piece : content) out << piece;
    return true;
  }
  SystemFileSystem files;
  if (const int error = write_output_file(files, path, content); error != 0) {
    err << "cirqtool: cannot write " << path << ": " << std::strerror(error) << "\n";
    return false;
  }
  return true;
}

}  // namespace

bool write_tool_output(const std::string& path, std::string_view written, std::ostream& out,
                       std::ostream& err) {
  return write_pieces(path, {written}, out, err);
}

bool write_tool_output(const std::string& path, const std::vector<std::string>& pieces,
                       std::ostream& out, std::ostream& err) {
  return write_pieces(path, std::vector<std::string_view>(pieces.begin(), pieces.end()), out, err);
}
