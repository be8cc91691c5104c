// The memory file system.
#include "tests/support/memory_file_system.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <iterator>

#include "tests/support/untraced.h"

// Keeps a flat map from normalised path to a shared node, and a table of open handles that point
// at the same nodes. A name and the file behind it are therefore separate: links share a node, and
// an open handle outlives the removal or replacement of its name. The overridden operations, link
// resolution apart, first pass through one counter that logs them and may inject an error, before
// anything is looked up or changed. The set-up and inspection methods bypass that counter, so they
// never shift which operation fails.
CIRQ_UNTRACED_BEGIN

std::string memory_path(const std::string& path) {
  // A path without a slash is already a key, except ".", which is the root and has the empty key.
  if (path.find('/') == std::string::npos) return path == "." ? std::string() : path;
  std::string out;
  std::size_t start = 0;
  // The bound includes the size itself, so a trailing slash just yields one last empty part, which
  // is dropped. "./a//b/" becomes "a/b"; ".." is kept as an ordinary name.
  while (start <= path.size()) {
    std::size_t end = path.find('/', start);
    if (end == std::string::npos) end = path.size();
    const std::string part = path.substr(start, end - start);
    if (!part.empty() && part != ".") out += (out.empty() ? "" : "/") + part;
    start = end + 1;
  }
  return out;
}

// Installs a fresh node without asking for a parent folder. Handles and links to a node formerly
// under this name keep the old content.
void MemoryFileSystem::put(const std::string& path, const std::string& content, unsigned mode) {
  auto node = std::make_shared<Node>();
  node->data = content;
  node->mode = mode;
  nodes_[memory_path(path)] = node;
}

void MemoryFileSystem::add_folder(const std::string& path) {
  auto node = std::make_shared<Node>();
  node->kind = Kind::Folder;
  node->mode = 0755;
  nodes_[memory_path(path)] = node;
}

void MemoryFileSystem::add_named_pipe(const std::string& path) {
  auto node = std::make_shared<Node>();
  node->kind = Kind::Pipe;
  nodes_[memory_path(path)] = node;
}

bool MemoryFileSystem::exists(const std::string& path) const { return find(path) != nullptr; }

std::string MemoryFileSystem::content(const std::string& path) const {
  const auto node = find(path);
  return node ? node->data : std::string();
}

// A missing path gives 0, the same as a file whose permission bits are all clear.
unsigned MemoryFileSystem::mode(const std::string& path) const {
  const auto node = find(path);
  return node ? node->mode : 0;
}

std::vector<std::string> MemoryFileSystem::names() const {
  std::vector<std::string> out;
  for (const auto& [name, node] : nodes_) out.push_back(name);
  return out;
}

// The names are compared with the keys as they stand, so "./a" would keep nothing. The operation
// count and a pending fault carry on, while handle numbers start from 3 again.
void MemoryFileSystem::keep_only(const std::vector<std::string>& paths) {
  for (auto it = nodes_.begin(); it != nodes_.end();) {
    const bool keep = std::find(paths.begin(), paths.end(), it->first) != paths.end();
    it = keep ? std::next(it) : nodes_.erase(it);
  }
  handles_.clear();
  next_handle_ = 3;
  log_.clear();
}

void MemoryFileSystem::fail_operation(long n, int error) {
  // The target is an absolute count: after 5 operations, n = 2 makes the 7th fail.
  fail_at_ = operation_count_ + n;
  fail_error_ = error;
  failed_.clear();
}

int MemoryFileSystem::fault(const char* operation, const std::string& path) {
  ++operation_count_;
  if (logging_) log_.push_back(std::string(operation) + " " + path);
  // The count has already been raised to at least 1, so the initial target of 0 never matches. It
  // only grows, so a fault fires once until it is set again.
  if (operation_count_ != fail_at_) return 0;
  failed_ = std::string(operation) + " " + path;
  return fail_error_;
}

std::shared_ptr<MemoryFileSystem::Node> MemoryFileSystem::find(const std::string& path) const {
  const std::string key = memory_path(path);
  // The root has no entry in the map, so it always exists yet is not among the listed names.
  if (key.empty()) {
    static const auto root = std::make_shared<Node>(Node{Kind::Folder, "", 0755});
    return root;
  }
  const auto it = nodes_.find(key);
  return it == nodes_.end() ? nullptr : it->second;
}

// Only the immediate parent is looked at: for "a/b/c" that is "a/b". A name at the top level needs
// none.
int MemoryFileSystem::parent_ready(const std::string& path) const {
  const std::string key = memory_path(path);
  const std::size_t slash = key.rfind('/');
  if (slash == std::string::npos) return 0;
  const auto parent = find(key.substr(0, slash));
  if (!parent) return ENOENT;
  return parent->kind == Kind::Folder ? 0 : ENOTDIR;
}

// The pointer leads into the handle table and holds until that handle is closed or the table is
// cleared.
MemoryFileSystem::Open* MemoryFileSystem::handle_of(int handle) {
  const auto it = handles_.find(handle);
  return it == handles_.end() ? nullptr : &it->second;
}

int MemoryFileSystem::open_for_reading(const std::string& path, int& handle) {
  if (const int e = fault("open_for_reading", path)) return e;
  const auto node = find(path);
  // With a plain file "f", opening "f/x" gives ENOTDIR; any other missing name gives ENOENT.
  if (!node) return parent_ready(path) == ENOTDIR ? ENOTDIR : ENOENT;
  // A folder or a pipe opens too; it is the later read that refuses it.
  handles_[next_handle_] = Open{node, 0, false, false};
  handle = next_handle_++;
  return 0;
}

int MemoryFileSystem::create_new(const std::string& path, bool, int& handle) {
  if (const int e = fault("create_new", path)) return e;
  if (find(path)) return EEXIST;
  if (const int e = parent_ready(path)) return e;
  auto node = std::make_shared<Node>();
  nodes_[memory_path(path)] = node;
  handles_[next_handle_] = Open{node, 0, true, false};
  handle = next_handle_++;
  return 0;
}

int MemoryFileSystem::open_for_appending(const std::string& path, int& handle) {
  if (const int e = fault("open_for_appending", path)) return e;
  auto node = find(path);
  if (node && node->kind == Kind::Folder) return EISDIR;
  if (!node) {
    if (const int e = parent_ready(path)) return e;
    node = std::make_shared<Node>();
    nodes_[memory_path(path)] = node;
  }
  handles_[next_handle_] = Open{node, 0, true, true};
  handle = next_handle_++;
  return 0;
}

int MemoryFileSystem::open_existing_for_writing(const std::string& path, int& handle) {
  if (const int e = fault("open_existing_for_writing", path)) return e;
  const auto node = find(path);
  if (!node) return ENOENT;
  if (node->kind == Kind::Folder) return EISDIR;
  // Append is set here as well, so the present content stays and writes go to its end.
  handles_[next_handle_] = Open{node, 0, true, true};
  handle = next_handle_++;
  return 0;
}

// The memory holds no links.
int MemoryFileSystem::resolve_links(const std::string& path, std::string& target) {
  target = path;
  return 0;
}

FileStatus MemoryFileSystem::describe(const Node& node) {
  FileStatus s;
  // A pipe is reported as neither regular nor a folder.
  s.regular = node.kind == Kind::File;
  s.folder = node.kind == Kind::Folder;
  s.mode = node.mode;
  s.size = node.data.size();
  return s;
}

int MemoryFileSystem::status(const std::string& path, FileStatus& st) {
  if (const int e = fault("status", path)) return e;
  const auto node = find(path);
  if (!node) return ENOENT;
  st = describe(*node);
  return 0;
}

int MemoryFileSystem::status(int handle, FileStatus& st) {
  if (const int e = fault("status", std::to_string(handle))) return e;
  const Open* open = handle_of(handle);
  if (!open) return EBADF;
  st = describe(*open->node);
  return 0;
}

int MemoryFileSystem::set_mode(int handle, unsigned mode) {
  if (const int e = fault("set_mode", std::to_string(handle))) return e;
  Open* open = handle_of(handle);
  if (!open) return EBADF;
  // The mode belongs to the node, so it shows through every link and handle of the file.
  open->node->mode = mode;
  return 0;
}

int MemoryFileSystem::read(int handle, char* buffer, std::size_t size, std::size_t& got) {
  // Cleared before the fault check, so a failed read never leaves an old count with the caller.
  got = 0;
  if (const int e = fault("read", std::to_string(handle))) return e;
  Open* open = handle_of(handle);
  if (!open || open->writable) return EBADF;
  if (open->node->kind == Kind::Folder) return EISDIR;
  if (open->node->kind == Kind::Pipe) return EAGAIN;  // no writer has written anything
  const std::string& data = open->node->data;
  // At the end of the data the call succeeds with a count of 0. With 10 bytes, position 8 and size
  // 4, it gives 2 bytes and the next read gives none.
  if (open->position < data.size()) {
    got = std::min(size, data.size() - open->position);
    std::memcpy(buffer, data.data() + open->position, got);
    open->position += got;
  }
  return 0;
}

int MemoryFileSystem::write(int handle, const char* bytes, std::size_t size, std::size_t& written) {
  written = 0;
  if (const int e = fault("write", std::to_string(handle))) return e;
  Open* open = handle_of(handle);
  if (!open || !open->writable) return EBADF;
  std::string& data = open->node->data;
  // The end is looked up at each write, so bytes added through another handle meanwhile are not
  // overwritten.
  if (open->append) open->position = data.size();
  // Growing first makes the replacement below an overwrite of equal length that lies wholly inside
  // the data.
  if (data.size() < open->position + size) data.resize(open->position + size);
  data.replace(open->position, size, bytes, size);
  open->position += size;
  written = size;
  return 0;
}

int MemoryFileSystem::sync(int handle) {
  if (const int e = fault("sync", std::to_string(handle))) return e;
  return handle_of(handle) ? 0 : EBADF;
}

int MemoryFileSystem::close(int handle) {
  const int e = fault("close", std::to_string(handle));
  // The handle is erased before the injected error is returned, so closing it again gives EBADF.
  const bool known = handles_.erase(handle) == 1;
  if (e != 0) return e;
  return known ? 0 : EBADF;
}

int MemoryFileSystem::link(const std::string& from, const std::string& to) {
  if (const int e = fault("link", from + " " + to)) return e;
  const auto node = find(from);
  if (!node) return ENOENT;
  if (node->kind == Kind::Folder) return EPERM;
  if (find(to)) return EEXIST;
  if (const int e = parent_ready(to)) return e;
  // Both names now hold one node: a write or mode change through either shows under both, and
  // removing one leaves the other.
  nodes_[memory_path(to)] = node;
  return 0;
}

int MemoryFileSystem::rename(const std::string& from, const std::string& to) {
  if (const int e = fault("rename", from + " " + to)) return e;
  const auto node = find(from);
  if (!node) return ENOENT;
  const auto there = find(to);
  if (there && there->kind == Kind::Folder) return EISDIR;
  if (const int e = parent_ready(to)) return e;
  // The old name goes first: if both paths have the same key, the reverse order would erase the
  // entry just stored. The local pointer keeps the node alive in between.
  nodes_.erase(memory_path(from));
  nodes_[memory_path(to)] = node;
  return 0;
}

int MemoryFileSystem::remove(const std::string& path) {
  if (const int e = fault("remove", path)) return e;
  const auto node = find(path);
  if (!node) return ENOENT;
  if (node->kind == Kind::Folder) return EISDIR;
  // Only the name is dropped; handles still open on the node go on reading and writing it.
  nodes_.erase(memory_path(path));
  return 0;
}

int MemoryFileSystem::sync_folder(const std::string& path) {
  if (const int e = fault("sync_folder", path)) return e;
  const auto node = find(path);
  if (!node) return ENOENT;
  return node->kind == Kind::Folder ? 0 : ENOTDIR;
}

CIRQ_UNTRACED_END
