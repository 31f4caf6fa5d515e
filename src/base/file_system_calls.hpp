#pragma once
// The system calls through which the file module writes, gathered in one
// place so that tests can stand in for them: a write cut short or
// interrupted, a flush, a rename or an exchange that fails. The program
// itself never changes them; they are the plain system calls.
#include <sys/types.h>

#include <cstddef>

namespace korvi {

struct FileSystemCalls {
  ssize_t (*write)(int fd, const void* bytes, std::size_t count);
  int (*fsync)(int fd);
  int (*rename)(const char* from, const char* to);
  // Swaps the two names in one step (renameat2 with RENAME_EXCHANGE).
  int (*exchange)(const char* from, const char* to);
};

// The calls in use now.
const FileSystemCalls& file_system_calls();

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
