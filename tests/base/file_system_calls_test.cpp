// Whole-file writes when the system misbehaves: the calls of the file module
// are replaced by ones that cut writes short, interrupt them, or fail the
// flush or the rename. The old file must stay whole and the error say why.
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>

#include <gtest/gtest.h>

#include "base/file_system_calls.hpp"
#include "base/files.hpp"
#include "support/files.hpp"
#include "support/rewrite.hpp"
#include "support/temp_home.hpp"

namespace korvi {
namespace {

using korvi::testing::names_in;
using korvi::testing::read_file;
using korvi::testing::rewrite_file;
using korvi::testing::write_file;

class FileSystemFaults : public korvi::testing::TempHome {};

// Each stand-in keeps its own count, so that a fault can come once and then go.
int interrupted_writes = 0;

ssize_t one_byte_at_a_time(int fd, const void* bytes, std::size_t count) {
  return ::write(fd, bytes, count > 0 ? 1 : 0);
}

ssize_t interrupted_twice(int fd, const void* bytes, std::size_t count) {
  if (interrupted_writes < 2) {
    ++interrupted_writes;
    errno = EINTR;
    return -1;
  }
  return ::write(fd, bytes, count);
}

ssize_t disk_full(int, const void*, std::size_t) {
  errno = ENOSPC;
  return -1;
}

int flush_fails(int) {
  errno = EIO;
  return -1;
}

int rename_fails(const char*, const char*) {
  errno = EXDEV;
  return -1;
}

FileSystemCalls with(FileSystemCalls calls) { return calls; }

TEST_F(FileSystemFaults, ShortAndInterruptedWritesStillWriteTheWholeFile) {
  const std::string text(10'000, 'w');
  const auto target = home() / "chapter.json";
  write_file(target, "old text");
  for (auto write_call : {one_byte_at_a_time, interrupted_twice}) {
    interrupted_writes = 0;
    FileSystemCalls calls = file_system_calls();
    calls.write = write_call;
    const ScopedFileSystemCalls faults(calls);
    ASSERT_TRUE(write_file_atomic(target, text).ok());
    EXPECT_EQ(read_file(target), text);
    EXPECT_EQ(names_in(home()), std::vector<std::string>{"chapter.json"});
  }
}

TEST_F(FileSystemFaults, AFailedWriteFlushOrRenameKeepsTheOldFileAndSaysWhy) {
  struct Case {
    const char* what;
    FileSystemCalls calls;
    std::string error;
  };
  const FileSystemCalls plain = file_system_calls();
  const Case cases[] = {
      {"write", with({disk_full, plain.fsync, plain.rename, plain.exchange}),
       "No space left on device"},
      {"flush", with({plain.write, flush_fails, plain.rename, plain.exchange}),
       "Input/output error"},
      {"rename", with({plain.write, plain.fsync, rename_fails, rename_fails}),
       "Invalid cross-device link"},
  };
  for (const auto& c : cases) {
    for (auto write_call : {write_file_atomic, rewrite_file}) {
      SCOPED_TRACE(c.what);
      const auto target = home() / "chapter.json";
      write_file(target, "old text");
      Status written;
      {
        const ScopedFileSystemCalls faults(c.calls);
        written = write_call(target, "new text that never lands");
      }
      ASSERT_FALSE(written.ok());
      EXPECT_EQ(written.error(), c.error);
      EXPECT_EQ(read_file(target), "old text");
      // The temporary file went with the failure.
      EXPECT_EQ(names_in(home()), std::vector<std::string>{"chapter.json"});
    }
  }
}

// A rewrite that writes over a version kept by the ones before, and fails
// there, keeps the target whole; the file it wrote over goes.
TEST_F(FileSystemFaults, AFailedRewriteOverAKeptFileKeepsTheTargetWhole) {
  const auto target = home() / "chapter.json";
  for (const char* text : {"first", "second", "third"})
    ASSERT_TRUE(rewrite_file(target, text).ok());
  ASSERT_EQ(names_in(home()).size(), 3u);
  FileSystemCalls calls = file_system_calls();
  calls.fsync = flush_fails;
  {
    const ScopedFileSystemCalls faults(calls);
    EXPECT_EQ(rewrite_file(target, "fourth, never flushed").error(), "Input/output error");
  }
  EXPECT_EQ(read_file(target), "third");
  const auto names = names_in(home());
  ASSERT_EQ(names.size(), 2u);
  EXPECT_EQ(read_file(home() / names[0]), "second");
}

TEST_F(FileSystemFaults, TheCallsComeBackWhenTheStandInGoes) {
  {
    FileSystemCalls calls = file_system_calls();
    calls.write = disk_full;
    const ScopedFileSystemCalls faults(calls);
    EXPECT_FALSE(write_file_atomic(home() / "a.json", "x").ok());
  }
  EXPECT_TRUE(write_file_atomic(home() / "a.json", "x").ok());
}

}  // namespace
}  // namespace korvi
