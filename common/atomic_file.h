// A file written completely before it takes its name: the content goes to a temporary file in
// the target's folder, which is then renamed (or linked) into place. A failed or interrupted
// write never destroys or truncates the file that was there.
#ifndef CIRQ_COMMON_ATOMIC_FILE_H
#define CIRQ_COMMON_ATOMIC_FILE_H

#include <string>
#include <string_view>

class FileSystem;

class AtomicFile {
 public:
  // Whether commit waits until the content and the new name are on the disk, so that they
  // survive a power loss (CIRQ's circuits and solutions), or leaves that to the system (an
  // output made again from its inputs by running the command again). Either way the file is
  // replaced whole or not at all.
  enum class Durability { survives_power_loss, regenerable };
  explicit AtomicFile(FileSystem& files, Durability durability = Durability::survives_power_loss)
      : files_(files), durability_(durability) {}
  ~AtomicFile();  // removes the temporary file unless committed
  AtomicFile(const AtomicFile&) = delete;
  AtomicFile& operator=(const AtomicFile&) = delete;

  // Creates the temporary file beside path. With must_not_exist, fails with EEXIST when path
  // exists. Returns 0 or the system's error number.
  int open(const std::string& path, bool must_not_exist);
  // Appends to the temporary file; an error is kept for commit.
  void write(std::string_view bytes);

  struct Outcome {
    bool written = false;  // the file has its name and its whole new content
    int error = 0;         // the first failure (with written: the folder could not be synced)
  };
  // Puts the content on the disk (unless regenerable), closes the temporary file and gives it
  // the target's name: a new file appears only if none of that name exists meanwhile
  // (must_not_exist); otherwise the old file is replaced, and the new one takes over its
  // permission bits. Then the folder is synced (unless regenerable), so that the new name
  // survives a power loss. Unless written, the target is as it was and no temporary file is
  // left.
  Outcome commit();

 private:
  void discard();
  int put_in_place();
  FileSystem& files_;
  Durability durability_;
  std::string target_;
  std::string temp_;
  int handle_ = -1;
  int error_ = 0;
  bool must_not_exist_ = false;
  std::size_t written_ = 0;
  std::size_t reserved_ = 0;  // room set aside on the disk
};

// Opens, writes and commits path in one go: 0 once the file has its name and its whole content,
// otherwise the first failure (EEXIST when must_not_exist and path exists); the target is then as
// it was.
int write_whole_file(FileSystem& files, const std::string& path, std::string_view content, bool must_not_exist);

// The warning for a file that was written but whose folder could not be synced (written, error).
std::string unconfirmed_write_warning(int error);

#endif  // CIRQ_COMMON_ATOMIC_FILE_H
