// Writing a file through a temporary file in the same folder.
#include "common/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

namespace {

std::string folder_of(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

}  // namespace

AtomicFile::~AtomicFile() { discard(); }

void AtomicFile::discard() {
  if (fd_ >= 0) close(fd_);
  fd_ = -1;
  if (!temp_.empty()) unlink(temp_.c_str());
  temp_.clear();
}

int AtomicFile::open(const std::string& path, bool must_not_exist) {
  discard();
  target_ = path;
  must_not_exist_ = must_not_exist;
  error_ = 0;
  struct stat existing {};
  const bool exists = stat(path.c_str(), &existing) == 0;
  if (must_not_exist && exists) return EEXIST;
  if (!exists && errno != ENOENT) return errno;
  std::string pattern = folder_of(path) + "/.cirq_XXXXXX";
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  const int fd = mkstemp(name.data());  // created exclusively
  if (fd < 0) return errno;
  fd_ = fd;
  temp_ = name.data();
  mode_t mode;
  if (exists) {
    mode = existing.st_mode & 07777;
  } else {
    const mode_t mask = umask(0);
    umask(mask);
    mode = 0666 & ~mask;
  }
  if (fchmod(fd_, mode) != 0) {
    const int e = errno;
    discard();
    return e;
  }
  return 0;
}

void AtomicFile::write(std::string_view bytes) {
  if (fd_ < 0 || error_ != 0) return;
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd_, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      error_ = errno;
      return;
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
}

int AtomicFile::commit() {
  if (fd_ < 0) return error_ != 0 ? error_ : EBADF;
  int e = error_;
  if (e == 0 && fsync(fd_) != 0) e = errno;
  if (close(fd_) != 0 && e == 0) e = errno;
  fd_ = -1;
  if (e == 0) {
    if (must_not_exist_) {
      // link fails if a file of that name appeared meanwhile: nothing is overwritten. File
      // systems without hard links refuse link itself; there the name is checked, then renamed.
      if (link(temp_.c_str(), target_.c_str()) != 0) {
        e = errno;
        if (e == EPERM || e == EOPNOTSUPP || e == ENOSYS || e == EMLINK) {
          struct stat existing {};
          if (stat(target_.c_str(), &existing) == 0) {
            e = EEXIST;
          } else if (rename(temp_.c_str(), target_.c_str()) != 0) {
            e = errno;
          } else {
            e = 0;
            temp_.clear();
          }
        }
      }
    } else if (rename(temp_.c_str(), target_.c_str()) != 0) {
      e = errno;
    } else {
      temp_.clear();  // renamed: nothing left to remove
    }
  }
  discard();
  return e;
}
