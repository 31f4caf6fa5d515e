// Whole-file writes and reads when the system misbehaves: the calls of the
// file module are replaced by ones that cut writes short, interrupt them, or
// fail the flush, the rename or a read. The old file must stay whole and the
// error say why.
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>

#include <gtest/gtest.h>

#include "base/file_system_calls.hpp"
#include "base/files.hpp"
#include "support/files.hpp"
#include "support/temp_home.hpp"

namespace korvi {
namespace {

using korvi::testing::names_in;
using korvi::testing::read_file;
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

// The n-th flush fails (1: the file's own, 2: its folder's).
int flushes_seen = 0;
int failing_flush = 0;
int flush_fails_once(int fd) {
  if (++flushes_seen == failing_flush) {
    errno = EIO;
    return -1;
  }
  return ::fsync(fd);
}

TEST_F(FileSystemFaults, AFailedWriteFlushOrRenameKeepsTheOldFileAndSaysWhy) {
  struct Case {
    const char* what;
    FileSystemCalls calls;
    std::string error;
  };
  const FileSystemCalls plain = plain_file_system_calls();
  FileSystemCalls full = plain;
  full.write = disk_full;
  FileSystemCalls unflushed = plain;
  unflushed.fsync = flush_fails;
  FileSystemCalls unrenamed = plain;
  unrenamed.rename = rename_fails;
  const Case cases[] = {
      {"write", full, "No space left on device"},
      {"flush", unflushed, "Input/output error"},
      {"rename", unrenamed, "Invalid cross-device link"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const auto target = home() / "chapter.json";
    write_file(target, "old text");
    Status written;
    {
      const ScopedFileSystemCalls faults(c.calls);
      written = write_file_atomic(target, "new text that never lands");
    }
    ASSERT_FALSE(written.ok());
    EXPECT_EQ(written.error(), c.error);
    EXPECT_EQ(read_file(target), "old text");
    // The temporary file went with the failure.
    EXPECT_EQ(names_in(home()), std::vector<std::string>{"chapter.json"});
  }
}

// The new file is in place once renamed, but it is not known to last: the
// write must not answer success.
TEST_F(FileSystemFaults, AFailedFlushOfTheFolderIsTheWritesError) {
  const auto target = home() / "chapter.json";
  write_file(target, "old text");
  FileSystemCalls calls = plain_file_system_calls();
  calls.fsync = flush_fails_once;
  flushes_seen = 0;
  failing_flush = 2;
  Status written;
  {
    const ScopedFileSystemCalls faults(calls);
    written = write_file_atomic(target, "new text");
  }
  EXPECT_EQ(flushes_seen, 2);
  ASSERT_FALSE(written.ok());
  EXPECT_EQ(written.error(), "Input/output error");
  EXPECT_EQ(names_in(home()), std::vector<std::string>{"chapter.json"});
}

ssize_t read_fails(int, void*, std::size_t) {
  errno = EIO;
  return -1;
}

TEST_F(FileSystemFaults, AFailedReadIsAnErrorAndCopiesNothing) {
  write_file(home() / "picture.png", "PNG bytes");
  FileSystemCalls calls = plain_file_system_calls();
  calls.read = read_fails;
  const ScopedFileSystemCalls faults(calls);
  auto read = read_file_bytes(home() / "picture.png");
  ASSERT_FALSE(read.ok());
  EXPECT_EQ(read.error(), "Input/output error");
  auto copied = StagedFile::copy_of(home() / "picture.png", home() / "cover.png");
  ASSERT_FALSE(copied.ok());
  EXPECT_EQ(copied.error(), "Input/output error");
  EXPECT_EQ(names_in(home()), std::vector<std::string>{"picture.png"});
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
