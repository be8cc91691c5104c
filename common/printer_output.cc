// The printer file, written through the file system in blocks.
#include "common/printer_output.h"

#include <array>
#include <cerrno>
#include <cstring>

#include "common/file_system.h"

int PrinterOutput::error() {
  flush();
  return bad() ? EIO : 0;
}

namespace {

// A stream buffer over an open file. After the first failed write everything else is dropped:
// the stream is bad from then on and the error is kept.
class FileBuffer : public std::streambuf {
 public:
  FileBuffer(FileSystem& files, int handle) : files_(files), handle_(handle) { reset(); }
  int error() const { return error_; }
  int close() {
    drain();
    const int e = handle_ >= 0 ? files_.close(handle_) : 0;
    handle_ = -1;
    if (error_ == 0) error_ = e;
    return error_;
  }

 protected:
  int overflow(int c) override {
    if (drain() != 0) return traits_type::eof();
    if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
    *pptr() = traits_type::to_char_type(c);
    pbump(1);
    return c;
  }
  int sync() override { return drain() == 0 ? 0 : -1; }

 private:
  void reset() { setp(buffer_.data(), buffer_.data() + buffer_.size()); }
  int drain() {
    const std::size_t size = static_cast<std::size_t>(pptr() - pbase());
    if (error_ == 0 && size > 0 && handle_ >= 0) error_ = write_all(files_, handle_, pbase(), size);
    reset();
    return error_;
  }

  FileSystem& files_;
  int handle_;
  int error_ = 0;
  std::array<char, 4096> buffer_{};
};

int not_regular(const FileStatus& st) { return st.folder ? EISDIR : EINVAL; }

class PrinterFile : public PrinterOutput {
 public:
  PrinterFile(FileSystem& files, int handle) : PrinterOutput(nullptr), buffer_(files, handle) { rdbuf(&buffer_); }
  ~PrinterFile() override { buffer_.close(); }
  int error() override {
    flush();
    return buffer_.error();
  }
  int close() override {
    flush();
    return buffer_.close();
  }

 private:
  FileBuffer buffer_;
};

}  // namespace

std::unique_ptr<PrinterOutput> open_printer_file(FileSystem& files, const std::string& path, int& error) {
  // Only a regular file takes printer pages: a named pipe or a device is refused, before the
  // open (a pipe without a reader) and after it (the name may have changed in between).
  FileStatus st;
  if (files.status(path, st) == 0 && !st.regular) {
    error = not_regular(st);
    return nullptr;
  }
  int handle = -1;
  error = files.open_for_appending(path, handle);
  if (error != 0) return nullptr;
  error = files.status(handle, st);
  if (error == 0 && !st.regular) error = not_regular(st);
  if (error != 0) {
    files.close(handle);
    return nullptr;
  }
  return std::make_unique<PrinterFile>(files, handle);
}

std::string printer_failure_words(int error) {
  return error == EINVAL ? "not a regular file" : std::strerror(error);
}
