// Writing an output into its target.
#include "tool/output_file.h"

#include <cstring>
#include <ostream>

#include "common/atomic_file.h"
#include "common/file_system.h"
#include "common/utf8_text.h"

// Sends output to a path or a stream and reports failure at the end. The constructor picks one of
// two routes, file_ or handle_, and write and finish follow it. An error from opening or from a
// device write stays in error_, which turns later writes into no-ops until finish returns it.
// ToolOutput adds the "-" case and the UTF-8 repair in front.
OutputFile::OutputFile(FileSystem& files, const std::string& path) : files_(files) {
  FileStatus target;
  // A path whose status fails, such as one not there yet, takes this route too.
  if (files.status(path, target) != 0 || target.regular || target.folder) {
    file_ = std::make_unique<AtomicFile>(files, AtomicFile::Durability::regenerable);
    error_ = file_->open(path, false);
    return;
  }
  // A rename would put a regular file in place of /dev/null or a pipe that a reader waits on.
  error_ = files.open_existing_for_writing(path, handle_);
}

OutputFile::~OutputFile() {
  if (handle_ >= 0) files_.close(handle_);
}

void OutputFile::write(std::string_view piece) {
  if (error_ != 0) return;
  if (file_) {
    // No result is taken here; finish learns the outcome from commit.
    file_->write(piece);
  } else {
    error_ = write_all(files_, handle_, piece.data(), piece.size());
  }
}

int OutputFile::finish() {
  if (error_ != 0) return error_;
  if (file_) {
    const AtomicFile::Outcome outcome = file_->commit();
    return outcome.written ? 0 : outcome.error;
  }
  const int closed = files_.close(handle_);
  // Cleared even if close failed, so that the destructor does not close the handle again.
  handle_ = -1;
  return closed;
}

int write_output_file(FileSystem& files, const std::string& path, std::string_view content) {
  OutputFile file(files, path);
  file.write(content);
  return file.finish();
}

ToolOutput::ToolOutput(const std::string& path, std::ostream& out, std::ostream& err)
    : path_(path), out_(out), err_(err) {
  // file_ keeps a reference to files_, so files_ must stay declared before it to outlive it.
  if (path != "-") file_ = std::make_unique<OutputFile>(files_, path);
}

ToolOutput::~ToolOutput() = default;

void ToolOutput::write(std::string_view piece) {
  // A sweep of numbers is ASCII throughout: written as it stands, not copied.
  std::string replaced;
  if (!is_well_formed_utf8(piece)) {
    // piece becomes a view of replaced, which therefore has to live until the write below.
    replaced = well_formed_utf8(piece);
    piece = replaced;
  }
  if (file_) {
    file_->write(piece);
  } else {
    out_ << piece;
  }
}

bool ToolOutput::finish() {
  if (!file_) return true;
  // strerror reads the error as an errno value, so finish must pass on such codes.
  if (const int error = file_->finish(); error != 0) {
    err_ << "cirqtool: cannot write " << path_ << ": " << std::strerror(error) << "\n";
    return false;
  }
  return true;
}

bool write_tool_output(const std::string& path, std::string_view written, std::ostream& out,
                       std::ostream& err) {
  ToolOutput output(path, out, err);
  output.write(written);
  return output.finish();
}
