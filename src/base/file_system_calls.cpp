/*
 * Holds one table of system calls for the whole process, which file_system_calls() hands out by
 * reference and ScopedFileSystemCalls overwrites and later restores. Nested scopes must therefore
 * end in reverse order.
 */
#include "base/file_system_calls.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

namespace korvi {
namespace {

// The system's openat is variadic, so its address does not fit the table's four-argument pointer;
// this wrapper does.
int open_at(int folder_fd, const char* path, int flags, mode_t mode) {
  return ::openat(folder_fd, path, flags, mode);
}

FileSystemCalls& current() {
  static FileSystemCalls calls = plain_file_system_calls();
  return calls;
}

}  // namespace

FileSystemCalls plain_file_system_calls() {
  return {open_at, ::read, ::write, ::fsync, ::rename, ::link, ::unlink};
}

const FileSystemCalls& file_system_calls() { return current(); }

ScopedFileSystemCalls::ScopedFileSystemCalls(const FileSystemCalls& calls) : previous_(current()) {
  current() = calls;
}

ScopedFileSystemCalls::~ScopedFileSystemCalls() { current() = previous_; }

}  // namespace korvi
