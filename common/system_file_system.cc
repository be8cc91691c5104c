// The machine's file system, through the POSIX calls.
#include "common/system_file_system.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>

#include "common/signal_ending.h"

namespace {

// Carries out file operations through POSIX calls, giving 0 for success and an error number for
// failure, with other results in reference parameters. A file made by create_new as temporary is
// noted for the signal handlers, and a successful rename or a removal of that path ends the note.
// There is room for one noted path, so a second temporary file takes the place of the first.
int result(int r) { return r < 0 ? errno : 0; }

// The mask keeps the permission, set-ID and sticky bits and drops the file type: 0100644 becomes
// 0644.
FileStatus status_from(const struct stat& st) {
  FileStatus s;
  s.regular = S_ISREG(st.st_mode);
  s.folder = S_ISDIR(st.st_mode);
  s.mode = st.st_mode & 07777;
  s.size = static_cast<unsigned long long>(st.st_size);
  return s;
}

// On failure handle keeps its old value, so the caller must look at the result first.
int opened(int fd, int& handle) {
  if (fd < 0) return errno;
  handle = fd;
  return 0;
}

}  // namespace

// O_NONBLOCK lets the open of a named pipe without a writer return at once instead of waiting for
// one.
int SystemFileSystem::open_for_reading(const std::string& path, int& handle) {
  return opened(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC), handle);
}

int SystemFileSystem::create_new(const std::string& path, bool temporary, int& handle) {
  // An ending signal between the create and the note would leave the file behind: the signals
  // wait until the name is noted.
  const EndingSignalsHeld held;
  // O_EXCL makes an existing name, even a dangling link, fail with EEXIST, so no file is
  // overwritten. The umask takes its bits from 0666.
  const int e = opened(::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666), handle);
  if (e == 0 && temporary) {
    temporary_ = path;
    note_temporary_file(temporary_.c_str());
  }
  return e;
}

int SystemFileSystem::open_for_appending(const std::string& path, int& handle) {
  // Without waiting: a named pipe with no reader would hold the open until one came.
  return opened(::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_NONBLOCK | O_CLOEXEC, 0666),
                handle);
}

// Neither creates nor truncates: a missing file gives ENOENT, and old contents stay until written
// over. O_NOCTTY keeps a terminal device from becoming the controlling terminal.
int SystemFileSystem::open_existing_for_writing(const std::string& path, int& handle) {
  return opened(::open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC), handle);
}

int SystemFileSystem::resolve_links(const std::string& path, std::string& target) {
  constexpr int MOST_LINKS = 40;  // as the system itself follows them
  target = path;
  for (int hop = 0; hop < MOST_LINKS; ++hop) {
    char link[PATH_MAX];
    const ssize_t n = ::readlink(target.c_str(), link, sizeof link);
    // EINVAL means the path exists but is no link, so the chain ends here. A path that does not
    // exist yet also counts as resolved, which leaves target naming the file a link points to.
    if (n < 0) return errno == EINVAL || errno == ENOENT || errno == ENOTDIR ? 0 : errno;
    // readlink cuts a long target without an error, so a full buffer may hold only part of it.
    if (static_cast<std::size_t>(n) >= sizeof link) return ENAMETOOLONG;
    const std::string next(link, static_cast<std::size_t>(n));
    // A relative target counts from the folder of the link: /a/b holding c leads to /a/c.
    target = next.front() == '/' ? next : folder_of(target) + "/" + next;
  }
  return ELOOP;
}

int SystemFileSystem::status(const std::string& path, FileStatus& status) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return errno;
  status = status_from(st);
  return 0;
}

int SystemFileSystem::status(int handle, FileStatus& status) {
  struct stat st {};
  if (::fstat(handle, &st) != 0) return errno;
  status = status_from(st);
  return 0;
}

int SystemFileSystem::set_mode(int handle, unsigned mode) { return result(::fchmod(handle, mode)); }

int SystemFileSystem::read(int handle, char* buffer, std::size_t size, std::size_t& got) {
  const ssize_t n = ::read(handle, buffer, size);
  // A result of 0 with got at 0 is the end of the file, when size is not 0.
  got = n > 0 ? static_cast<std::size_t>(n) : 0;
  return n < 0 ? errno : 0;
}

int SystemFileSystem::write(int handle, const char* bytes, std::size_t size, std::size_t& written) {
  const ssize_t n = ::write(handle, bytes, size);
  // Fewer bytes than asked may be written with a result of 0; the caller has to send the rest.
  written = n > 0 ? static_cast<std::size_t>(n) : 0;
  return n < 0 ? errno : 0;
}

int SystemFileSystem::sync(int handle) { return result(::fsync(handle)); }

int SystemFileSystem::close(int handle) { return result(::close(handle)); }

int SystemFileSystem::link(const std::string& from, const std::string& to) {
  return result(::link(from.c_str(), to.c_str()));
}

int SystemFileSystem::rename(const std::string& from, const std::string& to) {
  const int e = result(::rename(from.c_str(), to.c_str()));
  // Only after success: if the rename fails, the temporary file is still there for the handlers to
  // remove.
  if (e == 0) forget_if_temporary(from);
  return e;
}

int SystemFileSystem::remove(const std::string& path) {
  const int e = result(::unlink(path.c_str()));
  // ENOENT ends the note as well, since the file is already gone, but is still returned.
  if (e == 0 || e == ENOENT) forget_if_temporary(path);
  return e;
}

int SystemFileSystem::sync_folder(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return errno;
  int e = result(::fsync(fd));
  // Some file systems cannot sync a folder at all; there is nothing more to be done there.
  if (e == EINVAL || e == ENOTSUP) e = 0;
  ::close(fd);
  return e;
}

int SystemFileSystem::reserve(int handle, std::size_t size) {
  return result(::fallocate(handle, FALLOC_FL_KEEP_SIZE, 0, static_cast<off_t>(size)));
}

int SystemFileSystem::release_reserve(int handle) {
  // Setting the length it has trims what lies beyond it.
  struct stat st {};
  if (::fstat(handle, &st) != 0) return errno;
  return result(::ftruncate(handle, st.st_size));
}

void SystemFileSystem::forget_if_temporary(const std::string& path) {
  // Paths are compared as text, so another spelling of the same file leaves the note in place.
  if (temporary_.empty() || path != temporary_) return;
  forget_temporary_file();
  temporary_.clear();
}
