// Every file operation of both programs: circuit, solution, configuration and help files and the
// printer file. The machine's file system implements it; tests and fuzzing use one held in
// memory. Each operation returns 0 or the system's error number (errno) and changes nothing
// when it fails, except that a failed close still releases the handle.
#ifndef CIRQ_COMMON_FILE_SYSTEM_H
#define CIRQ_COMMON_FILE_SYSTEM_H

#include <cstddef>
#include <string>

struct FileStatus {
  bool regular = false;  // a plain file (not a folder, named pipe, device or socket)
  bool folder = false;
  unsigned mode = 0;  // permission bits
  unsigned long long size = 0;  // bytes, of a regular file
};

class FileSystem {
 public:
  virtual ~FileSystem() = default;

  // Opens an existing file for reading without waiting: a named pipe or a device opens at once,
  // so the caller can look at what it opened (status) before it reads.
  virtual int open_for_reading(const std::string& path, int& handle) = 0;
  // Creates a file that must not exist yet (permissions 0666 less the process's mask), for
  // writing. A temporary file is removed should the program be ended by a signal before it is
  // renamed or removed.
  virtual int create_new(const std::string& path, bool temporary, int& handle) = 0;
  // Opens a file for writing at its end, creating it when missing (the printer file), without
  // waiting for a named pipe's reader.
  virtual int open_for_appending(const std::string& path, int& handle) = 0;
  // Opens an existing file for writing as it is, without creating or truncating it: the way into
  // a device, a named pipe or a terminal, which take what is written as it comes.
  virtual int open_existing_for_writing(const std::string& path, int& handle) = 0;
  // The path that the symbolic links at path lead to (a link's relative target counts from the
  // link's folder); path itself where it names no link, or nothing. ELOOP for a loop of links.
  virtual int resolve_links(const std::string& path, std::string& target) = 0;

  // What a name or an open handle is. A missing name gives ENOENT.
  virtual int status(const std::string& path, FileStatus& status) = 0;
  virtual int status(int handle, FileStatus& status) = 0;
  virtual int set_mode(int handle, unsigned mode) = 0;

  // got 0 at the end of the file; written may fall short of size.
  virtual int read(int handle, char* buffer, std::size_t size, std::size_t& got) = 0;
  virtual int write(int handle, const char* bytes, std::size_t size, std::size_t& written) = 0;
  // Puts the file's content on the disk.
  virtual int sync(int handle) = 0;
  virtual int close(int handle) = 0;

  // A second name for a file; fails with EEXIST when the name is taken.
  virtual int link(const std::string& from, const std::string& to) = 0;
  // Gives a file a new name, replacing a file of that name.
  virtual int rename(const std::string& from, const std::string& to) = 0;
  virtual int remove(const std::string& path) = 0;
  // Puts the folder's list of names on the disk (a rename survives a power loss only after it).
  virtual int sync_folder(const std::string& path) = 0;
  // Sets room aside on the disk for the file to grow to size bytes, its length unchanged, and
  // lets go of what its writing left unused: a file system that allocates blocks only when a
  // file is written out would otherwise write a large file out at once when it replaces
  // another. A hint: a file system without it does nothing.
  virtual int reserve(int /*handle*/, std::size_t /*size*/) { return 0; }
  virtual int release_reserve(int /*handle*/) { return 0; }
};

// The folder a path names its file in ("." for a bare name).
std::string folder_of(const std::string& path);

// Reads a whole regular file, stopping after limit bytes. Anything else is refused without
// being read: a folder with EISDIR, a named pipe, device or socket with EINVAL. opened, when
// given, tells a failure of the open from one after it.
int read_regular_file(FileSystem& files, const std::string& path, std::size_t limit, std::string& content,
                      bool* opened = nullptr);

// Writes all bytes, resuming after a short write.
int write_all(FileSystem& files, int handle, const char* bytes, std::size_t size);

#endif  // CIRQ_COMMON_FILE_SYSTEM_H
