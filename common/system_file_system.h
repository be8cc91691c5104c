// The machine's file system.
#ifndef CIRQ_COMMON_SYSTEM_FILE_SYSTEM_H
#define CIRQ_COMMON_SYSTEM_FILE_SYSTEM_H

#include <string>

#include "common/file_system.h"

// Implements FileSystem on the machine's own files. A caller gets a handle from an open call or
// create_new, passes it to the calls that read, write, sync or reserve space, and must hand it to
// close itself, as the class keeps no list of open handles. The one thing remembered between calls
// is the path of the current temporary file.
class SystemFileSystem : public FileSystem {
 public:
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
  int reserve(int handle, std::size_t size) override;
  int release_reserve(int handle) override;

 private:
  // Does nothing unless path is the noted one, so rename and remove can call it for any file.
  void forget_if_temporary(const std::string& path);
  // Empty when no file is noted.
  std::string temporary_;  // the temporary file the signal handlers would remove
};

#endif  // CIRQ_COMMON_SYSTEM_FILE_SYSTEM_H
