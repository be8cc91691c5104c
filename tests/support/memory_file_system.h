// Files held in memory, for tests and fuzzing: folders, files with hard links and permission
// bits, named pipes, and a fault that makes the n-th operation fail with a chosen error.
#ifndef CIRQ_TESTS_SUPPORT_MEMORY_FILE_SYSTEM_H
#define CIRQ_TESTS_SUPPORT_MEMORY_FILE_SYSTEM_H

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "common/file_system.h"

class MemoryFileSystem : public FileSystem {
 public:
  // Paths are taken relative to one root: "./" parts and repeated or leading "/" are dropped.
  void put(const std::string& path, const std::string& content, unsigned mode = 0644);
  void add_folder(const std::string& path);
  void add_named_pipe(const std::string& path);
  bool exists(const std::string& path) const;
  // A file's content ("" when there is none).
  std::string content(const std::string& path) const;
  unsigned mode(const std::string& path) const;
  // Every name, folders included, in order.
  std::vector<std::string> names() const;
  int open_handles() const { return static_cast<int>(handles_.size()); }
  // Everything but the given names (as the file system keys them) is removed, and every handle
  // forgotten.
  void keep_only(const std::vector<std::string>& paths);

  // The n-th operation from now (n from 1) fails with error and changes nothing; a failed close
  // still releases its handle.
  void fail_operation(long n, int error);
  // Operations so far, each named with its path ("write 5"), unless logging is turned off.
  void log_operations(bool on) { logging_ = on; }
  const std::vector<std::string>& operations() const { return log_; }
  // The operation the fault failed, "" while it has not fired.
  const std::string& failed_operation() const { return failed_; }

  int open_for_reading(const std::string& path, int& handle) override;
  int create_new(const std::string& path, bool temporary, int& handle) override;
  int open_for_appending(const std::string& path, int& handle) override;
  int open_existing_for_writing(const std::string& path, int& handle) override;
  int resolve_links(const std::string& path, std::string& target) override;
  int status(const std::string& path, FileStatus& status) override;
  int status(int handle, FileStatus& status) override;
  int set_mode(int handle, unsigned mode) override;
  int read(int handle, char* buffer, std::size_t size, std::size_t& got) override;
  int write(int handle, const char* bytes, std::size_t size, std::size_t& written) override;
  int sync(int handle) override;
  int close(int handle) override;
  int link(const std::string& from, const std::string& to) override;
  int rename(const std::string& from, const std::string& to) override;
  int remove(const std::string& path) override;
  int sync_folder(const std::string& path) override;

 private:
  enum class Kind { File, Folder, Pipe };
  struct Node {
    Kind kind = Kind::File;
    std::string data;
    unsigned mode = 0644;
  };
  struct Open {
    std::shared_ptr<Node> node;
    std::size_t position = 0;
    bool writable = false;
    bool append = false;
  };
  // Counts and logs one operation; the error it is to fail with, or 0.
  int fault(const char* operation, const std::string& path);
  static FileStatus describe(const Node& node);
  std::shared_ptr<Node> find(const std::string& path) const;
  // 0 when the folder a new name goes into exists.
  int parent_ready(const std::string& path) const;
  Open* handle_of(int handle);

  std::map<std::string, std::shared_ptr<Node>> nodes_;
  std::map<int, Open> handles_;
  int next_handle_ = 3;
  long operation_count_ = 0;
  long fail_at_ = 0;
  int fail_error_ = 0;
  std::string failed_;
  std::vector<std::string> log_;
  bool logging_ = true;
};

// A path as the memory file system keys it.
std::string memory_path(const std::string& path);

#endif  // CIRQ_TESTS_SUPPORT_MEMORY_FILE_SYSTEM_H
