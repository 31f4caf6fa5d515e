#pragma once
// What a power cut would leave on the disk at any moment of a run of the
// file module: every call it makes is recorded (through the system-call
// seam), and for any prefix of the calls the disk is rebuilt from only what
// had been made durable by then. A file's bytes last once the file is
// flushed; a name (made, renamed, linked or deleted) lasts once its folder is
// flushed. Nothing else is assumed of the file system, so what holds here
// holds on any of them.
#include <cstddef>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "base/file_system_calls.hpp"

namespace korvi::testing {

class PowerCutRecorder {
 public:
  // Starts recording. The files under `root` as they are now count as on
  // the disk; calls outside it are passed on and not modelled.
  explicit PowerCutRecorder(const std::filesystem::path& root);
  ~PowerCutRecorder();
  PowerCutRecorder(const PowerCutRecorder&) = delete;
  PowerCutRecorder& operator=(const PowerCutRecorder&) = delete;

  // The number of calls recorded so far.
  std::size_t calls() const { return events_.size(); }

  // The file at `path` on the disk a power cut after the first `prefix` calls
  // would leave: its bytes; nothing when no lasting name is there; "<never
  // flushed>" when the name lasts but the bytes never reached the disk.
  std::optional<std::string> after_cut(std::size_t prefix, const std::filesystem::path& path) const;

  // What was recorded, one line per call, to show where a check failed.
  std::string describe(std::size_t from, std::size_t to) const;

  struct Event {
    enum class Kind { Open, Write, Flush, Rename, Link, Unlink } kind;
    int fd = -1;
    std::string path;
    std::string other;  // rename and link: the new name
    std::string bytes;  // write: what was written
    int flags = 0;      // open
  };

 private:
  static int open_at(int folder_fd, const char* path, int flags, mode_t mode);
  static ssize_t write(int fd, const void* bytes, std::size_t count);
  static int fsync(int fd);
  static int rename(const char* from, const char* to);
  static int link(const char* from, const char* to);
  static int unlink(const char* path);

  std::filesystem::path root_;
  std::map<std::string, std::string> initial_;
  std::vector<Event> events_;
  std::optional<ScopedFileSystemCalls> stand_in_;
};

}  // namespace korvi::testing
