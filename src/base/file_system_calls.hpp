#pragma once
// The system calls through which the file module reaches the disk, gathered
// in one place so that tests can stand in for them: a write cut short or
// interrupted, a flush, a rename or a read that fails, or a recording of every
// call in order to see what a power cut at any moment would leave. The program
// itself never changes them; they are the plain system calls.
#include <sys/types.h>

#include <cstddef>

namespace korvi {

struct FileSystemCalls {
  // Every open of a file or a folder by name (open() is openat(AT_FDCWD, ...)).
  int (*openat)(int folder_fd, const char* path, int flags, mode_t mode);
  ssize_t (*read)(int fd, void* bytes, std::size_t count);
  ssize_t (*write)(int fd, const void* bytes, std::size_t count);
  // Of a file, and of a folder for the names in it.
  int (*fsync)(int fd);
  int (*rename)(const char* from, const char* to);
  int (*link)(const char* from, const char* to);
  int (*unlink)(const char* path);
};

// The calls in use now.
const FileSystemCalls& file_system_calls();

// The plain system calls, for a stand-in that passes most calls on.
FileSystemCalls plain_file_system_calls();

// For tests: puts `calls` in place until the object goes out of scope, then
// brings back the ones before. Not for use while other threads write files.
class ScopedFileSystemCalls {
 public:
  explicit ScopedFileSystemCalls(const FileSystemCalls& calls);
  ~ScopedFileSystemCalls();
  ScopedFileSystemCalls(const ScopedFileSystemCalls&) = delete;
  ScopedFileSystemCalls& operator=(const ScopedFileSystemCalls&) = delete;

 private:
  FileSystemCalls previous_;
};

}  // namespace korvi
