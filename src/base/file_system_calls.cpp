#include "base/file_system_calls.hpp"

#include <unistd.h>

#include <cstdio>

namespace korvi {
namespace {

FileSystemCalls& current() {
  static FileSystemCalls calls{::write, ::fsync, ::rename};
  return calls;
}

}  // namespace

const FileSystemCalls& file_system_calls() { return current(); }

ScopedFileSystemCalls::ScopedFileSystemCalls(const FileSystemCalls& calls) : previous_(current()) {
  current() = calls;
}

ScopedFileSystemCalls::~ScopedFileSystemCalls() { current() = previous_; }

}  // namespace korvi
