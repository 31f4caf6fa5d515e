/*
 * Checks that an atomic write either puts the whole new text at its target or leaves what stood
 * there as it was. The tests work in a temporary home and look at the result, the bytes at the
 * target and often the names left in the folder, where a stray temporary would show up. StagedFile
 * splits the same work in two: copy_of prepares the bytes, and commit gives them their place.
 */
#include "base/files.hpp"

#include <gtest/gtest.h>

#include "project/file_size_limit.hpp"
#include "project/temp_home.hpp"

namespace korvi::project {
namespace {

using testing::FileSizeLimit;

class AtomicWrite : public korvi::testing::TempHome {};

TEST_F(AtomicWrite, CreatesAndReplacesWholeFilesLeavingNoTemporaryBehind) {
  const auto target = home() / "a.json";
  // The first text is the longer one, so a write that reused the old file without cutting it would
  // leave a tail after "second".
  ASSERT_TRUE(write_file_atomic(target, "first version, longer than the second").ok());
  EXPECT_EQ(read_file(target), "first version, longer than the second");
  ASSERT_TRUE(write_file_atomic(target, "second").ok());
  EXPECT_EQ(read_file(target), "second");
  EXPECT_EQ(names_in(home()), std::vector<std::string>{"a.json"});
}

TEST_F(AtomicWrite, ReplacesASymbolicLinkInsteadOfWritingThroughIt) {
  const auto outside = home() / "outside.txt";
  write_file(outside, "must stay");
  const auto target = home() / "note.json";
  std::filesystem::create_symlink(outside, target);

  ASSERT_TRUE(write_file_atomic(target, "new").ok());
  EXPECT_FALSE(std::filesystem::is_symlink(target));
  EXPECT_EQ(read_file(target), "new");
  EXPECT_EQ(read_file(outside), "must stay");
}

TEST_F(AtomicWrite, AFailedWriteLeavesTheOldFileWhole) {
  const auto target = home() / "chapter.json";
  write_file(target, "old text");
  const std::string big(64 * 1024, 'x');
  Status written;
  {
    // The text is 65536 bytes against a limit of 1024, so the write fails partway and not at the
    // opening. The block confines the limit to this one call.
    FileSizeLimit limit(1024);
    written = write_file_atomic(target, big);
  }
  ASSERT_FALSE(written.ok());
  EXPECT_EQ(written.error(), "File too large");
  EXPECT_EQ(read_file(target), "old text");
  EXPECT_EQ(names_in(home()), std::vector<std::string>{"chapter.json"});
}

TEST_F(AtomicWrite, FailsWithTheSystemsTextWhenTheFileCannotBeMade) {
  write_file(home() / "plain-file", "x");
  const struct {
    const char* label;
    std::filesystem::path target;
    const char* error;
  } cases[] = {
      {"parent is a regular file", home() / "plain-file" / "a.json", "Not a directory"},
      {"parent is missing", home() / "missing" / "a.json", "No such file or directory"},
  };
  for (const auto& c : cases) {
    auto written = write_file_atomic(c.target, "text");
    ASSERT_FALSE(written.ok()) << c.label;
    EXPECT_EQ(written.error(), c.error) << c.label;
  }
}

TEST_F(AtomicWrite, AFolderAtTheTargetIsNotReplaced) {
  const auto target = home() / "taken.json";
  std::filesystem::create_directories(target / "inside");
  auto written = write_file_atomic(target, "text");
  ASSERT_FALSE(written.ok());
  // The folder holds a child, so its survival shows that nothing was emptied or moved aside to
  // make room.
  EXPECT_TRUE(std::filesystem::is_directory(target / "inside"));
  EXPECT_EQ(names_in(home()), std::vector<std::string>{"taken.json"});
}

TEST_F(AtomicWrite, AStagedCopyTakesNoPlaceUntilCommitted) {
  const auto source = home() / "picture.png";
  write_file(source, "PNG bytes");
  const auto target = home() / "cover.png";
  {
    auto staged = StagedFile::copy_of(source, target);
    ASSERT_TRUE(staged.ok());
    EXPECT_FALSE(std::filesystem::exists(target));
  }
  // The staged copy went out of scope without a commit, so its temporary must be gone too, not
  // just absent from the target.
  EXPECT_EQ(names_in(home()), std::vector<std::string>{"picture.png"});

  auto staged = StagedFile::copy_of(source, target);
  ASSERT_TRUE(staged.ok());
  ASSERT_TRUE(staged->commit().ok());
  EXPECT_EQ(read_file(target), "PNG bytes");

  // A source that does not exist is reported by copy_of itself, before there is anything to
  // commit.
  auto missing = StagedFile::copy_of(home() / "nope.png", target);
  ASSERT_FALSE(missing.ok());
  EXPECT_EQ(missing.error(), "No such file or directory");
}

}  // namespace
}  // namespace korvi::project
