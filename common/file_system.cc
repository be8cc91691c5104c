// What every reader and writer of files shares.
#include "common/file_system.h"

#include <cerrno>

// Builds whole-file reading and writing on the single steps of FileSystem, and splits the folder
// off a path. Results are errno numbers, 0 for success. read_regular_file opens and closes its own
// handle, while write_all leaves the caller's open; both repeat a step that a signal interrupted.
std::string folder_of(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

int read_regular_file(FileSystem& files, const std::string& path, std::size_t limit, std::string& content,
                      bool* opened) {
  content.clear();
  int handle = -1;
  const int failed_open = files.open_for_reading(path, handle);
  if (opened != nullptr) *opened = failed_open == 0;
  if (failed_open != 0) return failed_open;
  FileStatus st;
  int e = files.status(handle, st);
  if (e == 0 && !st.regular) e = st.folder ? EISDIR : EINVAL;
  char buffer[4096];
  // The limit is checked only between reads, so content can pass it by up to 4096 bytes: a limit
  // of 65536 allows 69632.
  while (e == 0 && content.size() <= limit) {
    std::size_t got = 0;
    e = files.read(handle, buffer, sizeof buffer, got);
    if (e == EINTR) {
      e = 0;
      continue;
    }
    if (e != 0 || got == 0) break;
    content.append(buffer, got);
  }
  files.close(handle);  // nothing was written: a failing close loses nothing
  // After a failed read, content still holds the bytes that came before it.
  return e;
}

int write_all(FileSystem& files, int handle, const char* bytes, std::size_t size) {
  while (size > 0) {
    std::size_t written = 0;
    const int e = files.write(handle, bytes, size, written);
    if (e == EINTR) continue;
    if (e != 0) return e;
    if (written == 0) return EIO;  // a write that neither fails nor progresses
    bytes += written;
    size -= written;
  }
  return 0;
}
