// A file written completely before it takes its name: the content goes to a temporary file in
// the target's folder, which is then renamed (or linked) into place. A failed or interrupted
// write never destroys or truncates the file that was there.
#ifndef CIRQ_COMMON_ATOMIC_FILE_H
#define CIRQ_COMMON_ATOMIC_FILE_H

#include <string>
#include <string_view>

class AtomicFile {
 public:
  AtomicFile() = default;
  ~AtomicFile();  // removes the temporary file unless committed
  AtomicFile(const AtomicFile&) = delete;
  AtomicFile& operator=(const AtomicFile&) = delete;

  // Creates the temporary file beside path. With must_not_exist, fails with EEXIST when path
  // exists. Returns 0 or the system's error number.
  int open(const std::string& path, bool must_not_exist);
  // Appends to the temporary file; an error is kept for commit.
  void write(std::string_view bytes);
  // Flushes and closes the temporary file and gives it the target's name: a new file appears
  // only if none of that name exists meanwhile (must_not_exist); otherwise the old file is
  // replaced, and the new one takes over its permission bits. Returns 0 or the error number;
  // on failure the target is as it was.
  int commit();
  bool is_open() const { return fd_ >= 0; }

 private:
  void discard();
  std::string target_;
  std::string temp_;
  int fd_ = -1;
  int error_ = 0;
  bool must_not_exist_ = false;
};

#endif  // CIRQ_COMMON_ATOMIC_FILE_H
