#include "base/file_system_calls.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

namespace korvi {
namespace {

int exchange_names(const char* from, const char* to) {
  return ::renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_EXCHANGE);
}

FileSystemCalls& current() {
  static FileSystemCalls calls{::write, ::fsync, ::rename, exchange_names};
  return calls;
}

}  // namespace

const FileSystemCalls& file_system_calls() { return current(); }

ScopedFileSystemCalls::ScopedFileSystemCalls(const FileSystemCalls& calls) : previous_(current()) {
  current() = calls;
}

ScopedFileSystemCalls::~ScopedFileSystemCalls() { current() = previous_; }

}  // namespace korvi
