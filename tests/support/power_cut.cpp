/*
 * Logs file calls as they succeed and later replays part of the log on an in-memory model of the
 * disk. The constructor takes a snapshot of the files under the root and then puts static hooks in
 * place of six system calls. Each hook makes the real call first and appends an event only if it
 * worked. Replaying changes neither the log nor the disk, so one run can be cut at many points.
 */
#include "support/power_cut.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <sstream>

#include "support/files.hpp"

namespace korvi::testing {
namespace {

namespace fs = std::filesystem;

// The hooks are plain function pointers with no object, so they find the recorder here. Only one
// may live at a time: a second would take over the events, and its destructor would leave the
// first with null.
PowerCutRecorder* active = nullptr;

// Map keys and recorded paths all pass through here so that one file has one spelling:
// "/tmp/a/../b/" becomes "/tmp/b". Links are not resolved.
std::string normal(const fs::path& path) {
  fs::path p = fs::absolute(path).lexically_normal();
  if (!p.has_filename()) p = p.parent_path();
  return p.string();
}

// The path an openat() names, absolute.
std::string opened_path(int folder_fd, const char* path) {
  if (folder_fd == AT_FDCWD || fs::path(path).is_absolute()) return normal(path);
  std::error_code ec;
  // A relative path counts from the open folder, whose own path is known only through its
  // descriptor.
  const auto folder = fs::read_symlink("/proc/self/fd/" + std::to_string(folder_fd), ec);
  return normal(folder / path);
}

std::string parent_of(const std::string& path) { return fs::path(path).parent_path().string(); }

}  // namespace

PowerCutRecorder::PowerCutRecorder(const fs::path& root) : root_(normal(root)) {
  for (const auto& entry : fs::recursive_directory_iterator(root_)) {
    // is_regular_file follows links, so links need their own test.
    if (entry.is_regular_file() && !entry.is_symlink())
      initial_[normal(entry.path())] = read_file(entry.path());
  }
  FileSystemCalls calls = plain_file_system_calls();
  calls.openat = open_at;
  calls.write = write;
  calls.fsync = fsync;
  calls.rename = rename;
  calls.link = link;
  calls.unlink = unlink;
  // Must be set before the hooks go in, as they use it unchecked. The destructor undoes the two in
  // reverse order.
  active = this;
  stand_in_.emplace(calls);
}

PowerCutRecorder::~PowerCutRecorder() {
  stand_in_.reset();
  active = nullptr;
}

int PowerCutRecorder::open_at(int folder_fd, const char* path, int flags, mode_t mode) {
  const int fd = ::openat(folder_fd, path, flags, mode);
  if (fd >= 0) {
    active->events_.push_back(
        {Event::Kind::Open, fd, opened_path(folder_fd, path), std::string(), std::string(), flags});
  }
  return fd;
}

ssize_t PowerCutRecorder::write(int fd, const void* bytes, std::size_t count) {
  const ssize_t put = ::write(fd, bytes, count);
  // Keeps only what was really written: if 4 of 10 bytes went out, the event holds 4.
  if (put > 0) {
    active->events_.push_back(
        {Event::Kind::Write, fd, std::string(), std::string(),
         std::string(static_cast<const char*>(bytes), static_cast<std::size_t>(put)), 0});
  }
  return put;
}

int PowerCutRecorder::fsync(int fd) {
  const int result = ::fsync(fd);
  if (result == 0) active->events_.push_back({Event::Kind::Flush, fd, {}, {}, {}, 0});
  return result;
}

int PowerCutRecorder::rename(const char* from, const char* to) {
  const int result = ::rename(from, to);
  if (result == 0)
    active->events_.push_back({Event::Kind::Rename, -1, normal(from), normal(to), {}, 0});
  return result;
}

int PowerCutRecorder::link(const char* from, const char* to) {
  const int result = ::link(from, to);
  if (result == 0)
    active->events_.push_back({Event::Kind::Link, -1, normal(from), normal(to), {}, 0});
  return result;
}

int PowerCutRecorder::unlink(const char* path) {
  const int result = ::unlink(path);
  if (result == 0) active->events_.push_back({Event::Kind::Unlink, -1, normal(path), {}, {}, 0});
  return result;
}

std::optional<std::string> PowerCutRecorder::after_cut(std::size_t prefix,
                                                       const fs::path& path) const {
  // The files as the run sees them (`now`) and as the disk holds them
  // (`lasting`); the names the same.
  struct File {
    std::string now;
    std::optional<std::string> lasting;
  };
  struct Open {
    bool folder = false;
    std::string path;
    std::size_t file = 0;
    std::size_t offset = 0;
  };
  // Entries stand for files apart from their names, much like inodes. None is ever removed, so the
  // indexes in the maps stay valid and linked names share one entry.
  std::vector<File> files;
  std::map<std::string, std::size_t> names_now;
  std::map<std::string, std::size_t> names_lasting;
  std::map<int, Open> open;
  for (const auto& [name, bytes] : initial_) {
    names_now[name] = names_lasting[name] = files.size();
    files.push_back({bytes, bytes});
  }
  for (std::size_t i = 0; i < prefix && i < events_.size(); ++i) {
    const Event& e = events_[i];
    switch (e.kind) {
      case Event::Kind::Open: {
        // Closing is not recorded and the system reuses descriptor numbers. Without this, writes
        // to an untracked file could land in the one that had the number before.
        open.erase(e.fd);
        if (e.flags & O_DIRECTORY) {
          open[e.fd] = Open{true, e.path, 0, 0};
        } else if (const auto found = names_now.find(e.path);
                   found != names_now.end() && !(e.flags & O_EXCL)) {
          // Truncation touches only the running view; the old bytes still last until the next
          // flush.
          if (e.flags & O_TRUNC) files[found->second].now.clear();
          open[e.fd] = Open{false, e.path, found->second, 0};
        } else if ((e.flags & O_CREAT) && e.path.starts_with(root_.string())) {
          names_now[e.path] = files.size();
          open[e.fd] = Open{false, e.path, files.size(), 0};
          files.push_back({std::string(), std::nullopt});
        }
        break;
      }
      case Event::Kind::Write: {
        const auto found = open.find(e.fd);
        if (found == open.end() || found->second.folder) break;
        std::string& now = files[found->second.file].now;
        // Writes go over what is there: "XY" at offset 0 of "abcdef" gives "XYcdef". The string
        // grows first because replace needs the offset to lie within it.
        if (now.size() < found->second.offset + e.bytes.size())
          now.resize(found->second.offset + e.bytes.size());
        now.replace(found->second.offset, e.bytes.size(), e.bytes);
        found->second.offset += e.bytes.size();
        break;
      }
      case Event::Kind::Flush: {
        const auto found = open.find(e.fd);
        if (found == open.end()) break;
        if (!found->second.folder) {
          files[found->second.file].lasting = files[found->second.file].now;
          break;
        }
        const std::string& folder = found->second.path;
        // Swaps the folder's lasting names for the current ones, so deletions last too. Only
        // direct children count; a move between folders needs both flushed.
        std::erase_if(names_lasting, [&](const auto& n) { return parent_of(n.first) == folder; });
        for (const auto& [name, file] : names_now)
          if (parent_of(name) == folder) names_lasting[name] = file;
        break;
      }
      case Event::Kind::Rename:
      case Event::Kind::Link: {
        const auto found = names_now.find(e.path);
        if (found == names_now.end()) break;
        // Taken before the erase, which invalidates the iterator.
        const std::size_t file = found->second;
        if (e.kind == Event::Kind::Rename) names_now.erase(found);
        names_now[e.other] = file;
        break;
      }
      case Event::Kind::Unlink:
        names_now.erase(e.path);
        break;
    }
  }
  // For example, open t, write "new", flush t, rename t to a, open the folder, flush it: a cut
  // after 5 calls still finds the old a, after 6 "new".
  const auto found = names_lasting.find(normal(path));
  if (found == names_lasting.end()) return std::nullopt;
  return files[found->second].lasting.value_or("<never flushed>");
}

std::string PowerCutRecorder::describe(std::size_t from, std::size_t to) const {
  // Indexed by Kind, so the order must match the enum.
  static constexpr const char* kinds[] = {"open", "write", "flush", "rename", "link", "unlink"};
  std::ostringstream out;
  // Event i is the last one replayed by a prefix of i + 1.
  for (std::size_t i = from; i < to && i < events_.size(); ++i) {
    const Event& e = events_[i];
    out << i << ": " << kinds[static_cast<int>(e.kind)];
    if (e.fd >= 0) out << " fd " << e.fd;
    if (!e.path.empty()) out << " " << e.path;
    if (!e.other.empty()) out << " -> " << e.other;
    if (!e.bytes.empty()) out << " (" << e.bytes.size() << " bytes)";
    out << "\n";
  }
  return out.str();
}

}  // namespace korvi::testing
