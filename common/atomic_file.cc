// Writing a file through a temporary file in the same folder.
#include "common/atomic_file.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "common/file_system.h"
#include "common/text_format.h"

namespace {

// Attempts at a free temporary name before giving up with the last clash.
constexpr int NAME_ATTEMPTS = 100;

std::string temporary_name(const std::string& target) {
  static unsigned serial = 0;
  return folder_of(target) + "/.cirq_" + std::to_string(getpid()) + "_" + std::to_string(++serial);
}

}  // namespace

AtomicFile::~AtomicFile() { discard(); }

void AtomicFile::discard() {
  if (handle_ >= 0) files_.close(handle_);
  handle_ = -1;
  if (!temp_.empty()) files_.remove(temp_);
  temp_.clear();
}

int AtomicFile::open(const std::string& path, bool must_not_exist) {
  discard();
  must_not_exist_ = must_not_exist;
  error_ = 0;
  written_ = reserved_ = 0;
  // A symbolic link stays one: the file it leads to is replaced, in that file's own folder (where
  // the rename can take place), and a link to nothing makes its file there.
  if (const int e = files_.resolve_links(path, target_); e != 0) return e;
  FileStatus existing;
  const int checked = files_.status(target_, existing);
  if (checked != 0 && checked != ENOENT) return checked;
  const bool exists = checked == 0;
  if (must_not_exist && exists) return EEXIST;
  int e = EEXIST;
  for (int attempt = 0; attempt < NAME_ATTEMPTS && e == EEXIST; ++attempt) {
    const std::string name = temporary_name(target_);
    e = files_.create_new(name, true, handle_);
    if (e == 0) temp_ = name;
  }
  if (e == 0 && exists) e = files_.set_mode(handle_, existing.mode);
  if (e != 0) discard();
  return e;
}

void AtomicFile::write(std::string_view bytes) {
  if (handle_ < 0 || error_ != 0) return;
  // Beyond 64 kB the room is set aside ahead, four times what the file will then hold and a
  // megabyte at least, before what would otherwise be left for the file system to place (a
  // hint: its failure costs nothing but the time it saves).
  constexpr std::size_t RESERVE_FROM = 64u << 10;
  const std::size_t size = written_ + bytes.size();
  if (size > reserved_ && size > RESERVE_FROM) {
    reserved_ = std::max<std::size_t>(4 * size, 1u << 20);
    files_.reserve(handle_, reserved_);
  }
  error_ = write_all(files_, handle_, bytes.data(), bytes.size());
  written_ = size;
}

int AtomicFile::put_in_place() {
  if (!must_not_exist_) {
    const int e = files_.rename(temp_, target_);
    if (e == 0) temp_.clear();
    return e;
  }
  // link fails if a file of that name appeared meanwhile: nothing is overwritten. File systems
  // without hard links refuse link itself; there the name is checked, then renamed.
  int e = files_.link(temp_, target_);
  if (e == EPERM || e == EOPNOTSUPP || e == ENOSYS || e == EMLINK) {
    FileStatus existing;
    if (files_.status(target_, existing) == 0) return EEXIST;
    e = files_.rename(temp_, target_);
    if (e == 0) temp_.clear();
    return e;
  }
  if (e == 0) {
    // The new file has its name; should the second name outlive this, the file is still whole.
    files_.remove(temp_);
    temp_.clear();
  }
  return e;
}

AtomicFile::Outcome AtomicFile::commit() {
  if (handle_ < 0) return {false, error_ != 0 ? error_ : EBADF};
  const bool durable = durability_ == Durability::survives_power_loss;
  int e = error_;
  if (e == 0 && reserved_ > 0) files_.release_reserve(handle_);  // unused room, if any, lost
  if (e == 0 && durable) e = files_.sync(handle_);
  const int closed = files_.close(handle_);
  handle_ = -1;
  if (e == 0) e = closed;
  if (e == 0) e = put_in_place();
  if (e != 0) {
    discard();
    return {false, e};
  }
  return {true, durable ? files_.sync_folder(folder_of(target_)) : 0};
}

std::string unconfirmed_write_warning(int error) {
  return "Warning...written, but not confirmed by the disk (code =" + format_int(error, 5) +
         "): it may not survive a power loss";
}

int write_whole_file(FileSystem& files, const std::string& path, std::string_view content, bool must_not_exist) {
  AtomicFile file(files);
  if (const int e = file.open(path, must_not_exist); e != 0) return e;
  file.write(content);
  const AtomicFile::Outcome outcome = file.commit();
  return outcome.written ? 0 : outcome.error;
}
