/*
 * Checks saves made through write_file_atomic, StagedFile and write_file_if_absent on real files
 * in the fixture's folder. A save goes to a temporary beside the target, and commit then gives it
 * the target's name, so the target keeps its old contents until that step. Several tests end by
 * comparing the folder's whole list of names, because this catches a forgotten temporary as well
 * as a wrong result. Process-wide settings such as the umask and the file-size limit are put back,
 * or changed only within a block or a child process, so that they do not reach other tests.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "base/files.hpp"
#include "support/file_size_limit.hpp"
#include "support/files.hpp"
#include "support/results.hpp"
#include "support/temp_home.hpp"

namespace korvi {
namespace {

namespace fs = std::filesystem;
using testing::FileSizeLimit;
using testing::mode_of;

class AtomicWrite : public korvi::testing::TempHome {};

using korvi::testing::error_of;

TEST_F(AtomicWrite, CreatesAndReplacesWholeFilesLeavingNoTemporaryBehind) {
  const auto target = home() / "a.json";
  // The longer text goes first on purpose: writing "second" over it in place, without cutting the
  // file, would leave "secondversion, longer than the second".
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
  // is_symlink looks at the entry itself. Reading the target would give "new" even if the write
  // had gone through the link, so this check and the one on outside.txt are what tell the two
  // apart.
  EXPECT_FALSE(std::filesystem::is_symlink(target));
  EXPECT_EQ(read_file(target), "new");
  EXPECT_EQ(read_file(outside), "must stay");
}

// A pipe at the target is neither opened nor written to (which would wait for
// a reader for ever): the new file takes its name.
TEST_F(AtomicWrite, ReplacesAPipeAtTheTargetWithoutWaitingForIt) {
  const auto target = home() / "chapter.json";
  ASSERT_EQ(::mkfifo(target.c_str(), 0600), 0);
  ASSERT_TRUE(write_file_atomic(target, "new").ok());
  EXPECT_TRUE(std::filesystem::is_regular_file(target));
  EXPECT_EQ(read_file(target), "new");
  EXPECT_EQ(names_in(home()), std::vector<std::string>{"chapter.json"});
}

TEST_F(AtomicWrite, AFailedWriteLeavesTheOldFileWhole) {
  const auto target = home() / "chapter.json";
  write_file(target, "old text");
  const std::string big(64 * 1024, 'x');
  Status written;
  {
    // A file-size limit holds for the whole process, so the block ends it before the checks run.
    // With 64 KiB to write against 1024 bytes, the file can be made and the failure comes part-way
    // through the data.
    FileSizeLimit limit(1024);
    written = write_file_atomic(target, big);
  }
  ASSERT_FALSE(written.ok());
  EXPECT_EQ(written.error(), "File too large");
  EXPECT_EQ(read_file(target), "old text");
  // The temporary that was partly written has to go when the write fails, not just the error be
  // returned.
  EXPECT_EQ(names_in(home()), std::vector<std::string>{"chapter.json"});
}

TEST_F(AtomicWrite, FailsWithTheSystemsTextWhenTheFileCannotBeMade) {
  write_file(home() / "plain-file", "x");
  // Neither target has a usable parent folder: a path that runs through a regular file gives
  // ENOTDIR, one through a missing folder ENOENT. The second case also fixes that a save does not
  // create folders on its way.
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
  // The inner folder makes the target non-empty, so finding it afterwards shows that nothing was
  // cleared away to make room.
  std::filesystem::create_directories(target / "inside");
  auto written = write_file_atomic(target, "text");
  ASSERT_FALSE(written.ok());
  EXPECT_TRUE(std::filesystem::is_directory(target / "inside"));
  EXPECT_EQ(names_in(home()), std::vector<std::string>{"taken.json"});
}

TEST_F(AtomicWrite, AStagedCopyTakesNoPlaceUntilCommitted) {
  const auto source = home() / "picture.png";
  write_file(source, "PNG bytes");
  const auto target = home() / "cover.png";
  {
    // Leaving the block destroys the staged copy uncommitted, and its temporary must go with it;
    // the listing that follows would show a second name otherwise.
    auto staged = StagedFile::copy_of(source, target);
    ASSERT_TRUE(staged.ok());
    EXPECT_FALSE(std::filesystem::exists(target));
  }
  EXPECT_EQ(names_in(home()), std::vector<std::string>{"picture.png"});

  auto staged = StagedFile::copy_of(source, target);
  ASSERT_TRUE(staged.ok());
  ASSERT_TRUE(staged->commit().ok());
  EXPECT_EQ(read_file(target), "PNG bytes");

  // An unreadable source is reported by copy_of itself, so a caller learns of it before there is
  // anything to commit.
  auto missing = StagedFile::copy_of(home() / "nope.png", target);
  ASSERT_FALSE(missing.ok());
  EXPECT_EQ(missing.error(), "No such file or directory");
}

TEST_F(AtomicWrite, TheNewFileKeepsThePermissionsOfTheOneItReplaces) {
  // umask can be read only by setting it, and it belongs to the whole process, so the old value is
  // put back at once. With a umask of 022, the last case expects 0666 & ~022 = 0644.
  const ::mode_t umask_now = ::umask(022);
  ::umask(umask_now);
  const struct {
    const char* label;
    unsigned before;  // 0: no file there yet
    unsigned after;
  } cases[] = {
      {"private file stays private", 0600, 0600},
      {"group-readable file stays so", 0640, 0640},
      {"shared file stays shared", 0666, 0666},
      {"new file follows the umask", 0, 0666 & ~static_cast<unsigned>(umask_now)},
  };
  for (const auto& c : cases) {
    // The mode goes into the name in decimal (0600 gives "f384.json", 0 gives "f0.json"), so each
    // case has its own file and the last one finds none.
    const auto target = home() / (std::string("f") + std::to_string(c.before) + ".json");
    if (c.before != 0) {
      write_file(target, "old");
      // The mode is set explicitly because the umask would trim the one given at creation. That
      // makes 0666 the telling case: under a umask of 022, a new file that did not copy the old
      // mode would end up as 0644.
      fs::permissions(target, static_cast<fs::perms>(c.before));
    }
    ASSERT_TRUE(write_file_atomic(target, "new").ok()) << c.label;
    EXPECT_EQ(mode_of(target), c.after) << c.label;
    EXPECT_EQ(read_file(target), "new") << c.label;
  }
}

TEST_F(AtomicWrite, AReadOnlyFileIsRefusedAndLeftAsItWas) {
  const auto target = home() / "locked.json";
  write_file(target, "kept");
  // Renaming over a file needs write permission on the folder, not on the file, so the system
  // alone would let a read-only target be replaced. The refusal has to come from a check of the
  // target's mode.
  fs::permissions(target, static_cast<fs::perms>(0444));
  const auto source = home() / "picture.png";
  write_file(source, "PNG");

  const Status by_write = write_file_atomic(target, "new");
  const auto by_copy = StagedFile::copy_of(source, target);
  // Both StagedFile calls fail while staging, before any bytes are handed over or commit is
  // reached.
  const auto by_create = StagedFile::create(target);
  for (const std::string& error : {error_of(by_write), error_of(by_copy), error_of(by_create)}) {
    EXPECT_EQ(error, "the file is read-only");
  }
  EXPECT_EQ(read_file(target), "kept");
  EXPECT_EQ(mode_of(target), 0444u);
  // The extra parentheses keep the macro from splitting its arguments at the comma inside the
  // braces.
  EXPECT_EQ(names_in(home()), (std::vector<std::string>{"locked.json", "picture.png"}));
}

TEST_F(AtomicWrite, TemporaryNamesAreShortWhateverTheTargetsName) {
  // 255 bytes is the longest name a Linux file system takes.
  const std::string longest(255 - 5, 'n');
  // The name is 250 + 5 = 255 bytes, so a temporary named after the target with anything added
  // would be too long to create.
  const auto target = home() / (longest + ".json");
  ASSERT_TRUE(write_file_atomic(target, "text").ok());
  EXPECT_EQ(read_file(target), "text");

  auto staged = StagedFile::with_bytes("x", home() / "a.json");
  ASSERT_TRUE(staged.ok());
  const std::string name = staged->temporary_path().filename().string();
  // The 13 characters are the 7 of ".korvi-" and 6 that vary, the same form that
  // remove_stale_temporaries looks for.
  EXPECT_EQ(name.size(), 13u) << name;
  EXPECT_EQ(name.substr(0, 7), ".korvi-") << name;
}

TEST_F(AtomicWrite, StaleTemporariesAreRemovedAndNothingElse) {
  // A name counts as stale only if exactly six letters or digits follow ".korvi-". The near misses
  // have five, seven, a hyphen among the six, a longer tail or no leading dot.
  const struct {
    const char* name;
    bool stale;
  } files[] = {
      {".korvi-a1B2c3", true},  // this module's form, left by a save that never finished
      {".korvi-ZZZZZZ", true},
      {"chapter.json", false},
      {".hidden", false},
      {".chapter.json.4242-7.tmp", false},
      {".korvi-a1B2c", false},  // one letter short
      {".korvi-a1B2c3d", false},
      {".korvi-a1-2c3", false},
      {".korvi-backup.json", false},
      {"korvi-a1B2c3", false},
  };
  for (const auto& f : files) write_file(home() / f.name, "x");
  // "folder" has six letters, so this name fits the form exactly and only the entry's type can
  // save it.
  fs::create_directory(home() / ".korvi-folder");
  // A pipe of our form is no temporary of ours, and opening it must not wait
  // for a writer; a link of our form is no temporary either.
  ASSERT_EQ(::mkfifo((home() / ".korvi-FIFO01").c_str(), 0600), 0);
  write_file(home() / "outside" / "precious.txt", "precious");
  fs::create_symlink(home() / "outside" / "precious.txt", home() / ".korvi-Link01");
  // This temporary has the right name and type, and stays only because its StagedFile is still
  // open in this process.
  auto live = StagedFile::with_bytes("being saved", home() / "live.json");
  ASSERT_TRUE(live.ok());

  ASSERT_TRUE(remove_stale_temporaries(home()).ok());
  for (const auto& f : files) EXPECT_EQ(fs::exists(home() / f.name), !f.stale) << f.name;
  EXPECT_TRUE(fs::is_directory(home() / ".korvi-folder"));
  EXPECT_TRUE(fs::is_fifo(home() / ".korvi-FIFO01"));
  EXPECT_TRUE(fs::is_symlink(home() / ".korvi-Link01"));
  EXPECT_EQ(read_file(home() / "outside" / "precious.txt"), "precious");
  EXPECT_TRUE(fs::exists(live->temporary_path())) << "a save still running keeps its temporary";
  ASSERT_TRUE(live->commit().ok());
  EXPECT_EQ(read_file(home() / "live.json"), "being saved");

  // A folder that does not exist has nothing to clear and counts as success.
  EXPECT_TRUE(remove_stale_temporaries(home() / "no-such-folder").ok());
}

// One program clears a folder while another is half-way through a save
// there: the save's temporary stays, and the save lands whole. Once the saving
// program has gone, what it left is cleared.
TEST_F(AtomicWrite, ClearingNeverTakesATemporaryThatAnotherProgramIsWriting) {
  // Two pipes keep the processes in step: the child reports on ready that its first half is
  // written, then waits on go_on until the parent has cleared the folder. Without them the
  // clearing could run before or after the save.
  int ready[2];
  int go_on[2];
  ASSERT_EQ(::pipe(ready), 0);
  ASSERT_EQ(::pipe(go_on), 0);
  const auto target = home() / "chapter.json";
  const pid_t saver = ::fork();
  if (saver == 0) {
    auto staged = StagedFile::create(target);
    const bool begun = staged.ok() && staged->write("first half, ").ok();
    char byte = begun ? 'y' : 'n';
    (void)!::write(ready[1], &byte, 1);
    (void)!::read(go_on[0], &byte, 1);
    const bool saved = begun && staged->write("second half").ok() && staged->commit().ok();
    // A second save that the program never finishes.
    auto abandoned = StagedFile::create(home() / "note.json");
    if (abandoned.ok()) (void)abandoned->write("never committed");
    ::_exit(saved && abandoned.ok() ? 0 : 1);
    // The abandoned one's name stays: _exit runs no destructor.
  }
  // This read blocks until the child's temporary exists; 'n' would mean that the save never began.
  char byte = 0;
  ASSERT_EQ(::read(ready[0], &byte, 1), 1);
  ASSERT_EQ(byte, 'y');
  // One name is expected, the child's temporary, since chapter.json appears only on commit.
  const auto during = names_in(home());
  ASSERT_EQ(during.size(), 1u);
  ASSERT_TRUE(remove_stale_temporaries(home()).ok());
  EXPECT_EQ(names_in(home()), during);
  byte = 'g';
  ASSERT_EQ(::write(go_on[1], &byte, 1), 1);
  int status = -1;
  // Waiting for the child's end comes before the second clearing, because the abandoned temporary
  // is protected while its writer lives.
  ASSERT_EQ(::waitpid(saver, &status, 0), saver);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_EQ(read_file(target), "first half, second half");
  ASSERT_EQ(names_in(home()).size(), 2u);  // the abandoned temporary beside it
  ASSERT_TRUE(remove_stale_temporaries(home()).ok());
  EXPECT_EQ(names_in(home()), std::vector<std::string>{"chapter.json"});
  for (int fd : {ready[0], ready[1], go_on[0], go_on[1]}) ::close(fd);
}

// The length 13 counts "a.json", the NUL and ".other" (6 + 1 + 6). Without it the string would be
// built only up to the NUL, and the test would use a plain "a.json".
TEST_F(AtomicWrite, APathHoldingNulIsRefusedBeforeAnythingIsTouched) {
  // Cut short at the NUL, each of these paths would name "a.json".
  const fs::path cut = home() / std::string("a.json\0.other", 13);
  write_file(home() / "picture.png", "PNG");
  const std::string refused = "the path contains a NUL character";
  // All six calls run while the table is being filled, so the listing at the end covers what any
  // of them might have left.
  const struct {
    const char* label;
    std::string error;
  } cases[] = {
      {"write", error_of(write_file_atomic(cut, "text"))},
      {"staged copy to", error_of(StagedFile::copy_of(home() / "picture.png", cut))},
      {"staged copy from", error_of(StagedFile::copy_of(cut, home() / "b.json"))},
      {"create folders", error_of(create_folders(cut))},
      {"remove", error_of(remove_file(cut))},
      {"clear temporaries", error_of(remove_stale_temporaries(cut))},
  };
  for (const auto& c : cases) EXPECT_EQ(c.error, refused) << c.label;
  EXPECT_FALSE(path_exists(cut));
  EXPECT_EQ(names_in(home()), std::vector<std::string>{"picture.png"});
}

// Past the file-size limit the system sends SIGXFSZ, which by default ends
// the process; the write must fail with its text instead. Run in a fresh
// process with the signal's default action, as the program starts.
TEST_F(AtomicWrite, AWritePastTheFileSizeLimitFailsInsteadOfEndingTheProcess) {
  // In this style the child runs the test binary anew instead of going on from a bare fork.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const auto target = home() / "big.json";
  // Signal and limit are changed in the child only. Exit code 0 needs both a failed write and the
  // expected text; a child ended by SIGXFSZ has no exit code, so it fails the check too.
  EXPECT_EXIT(
      {
        ::signal(SIGXFSZ, SIG_DFL);
        rlimit limit{};
        ::getrlimit(RLIMIT_FSIZE, &limit);
        limit.rlim_cur = 1024;
        ::setrlimit(RLIMIT_FSIZE, &limit);
        const Status written = write_file_atomic(target, std::string(64 * 1024, 'x'));
        std::_Exit(!written.ok() && written.error() == "File too large" ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

TEST_F(AtomicWrite, AStagedFileWrittenInPiecesTakesItsPlaceOnCommit) {
  const auto target = home() / "book.epub";
  write_file(target, "old book");
  auto staged = StagedFile::create(target);
  ASSERT_TRUE(staged.ok());
  ASSERT_TRUE(staged->write("new ").ok());
  ASSERT_TRUE(staged->write("book").ok());
  // Both pieces are written by now, yet the target's name still leads to the old file.
  EXPECT_EQ(read_file(target), "old book");
  ASSERT_TRUE(staged->commit().ok());
  EXPECT_EQ(read_file(target), "new book");
  EXPECT_EQ(names_in(home()), std::vector<std::string>{"book.epub"});
}

// The result has three outcomes: true when the file was made, false when the name was taken, and
// an error when the system refused for another reason, such as a missing folder.
TEST_F(AtomicWrite, CreateIfAbsentPutsAPrivateFileOnlyWhereNoEntryStands) {
  const auto target = home() / "llm.key";
  auto first = write_file_if_absent(target, "first key", 0600);
  ASSERT_TRUE(first.ok()) << first.error();
  EXPECT_TRUE(*first);
  EXPECT_EQ(mode_of(target), 0600u);  // whatever the umask
  // A second writer finds the name taken and changes nothing, even where the
  // replacing write would refuse (read-only) or replace (a link).
  fs::permissions(target, fs::perms::owner_read);
  // The link points at nothing, so a check that follows links would call the name free, and a
  // plain creating open would make "elsewhere". The link itself must count as an entry.
  fs::create_symlink(home() / "elsewhere", home() / "link.key");
  for (const auto& name : {"llm.key", "link.key"}) {
    auto again = write_file_if_absent(home() / name, "second key", 0600);
    ASSERT_TRUE(again.ok()) << again.error();
    EXPECT_FALSE(*again) << name;
  }
  EXPECT_EQ(read_file(target), "first key");
  EXPECT_FALSE(fs::exists(home() / "elsewhere"));
  EXPECT_EQ(names_in(home()), (std::vector<std::string>{"link.key", "llm.key"}));
  EXPECT_EQ(error_of(write_file_if_absent(home() / "no-folder" / "llm.key", "k", 0600)),
            "No such file or directory");
}

TEST_F(AtomicWrite, AStagedFileInCreateIfAbsentModeNeverReplaces) {
  const auto target = home() / "cover.png";
  write_file(target, "old");
  auto staged = StagedFile::with_bytes(
      "new", target, StageOptions{.permissions = std::nullopt, .only_if_absent = true});
  ASSERT_TRUE(staged.ok());
  // Staging succeeds although the target exists; the clash shows only at commit. Here it is an
  // error, where write_file_if_absent answers false.
  EXPECT_EQ(error_of(staged->commit()), "File exists");
  EXPECT_EQ(read_file(target), "old");
  // staged is still in scope, so the failed commit itself must have removed the temporary.
  EXPECT_EQ(names_in(home()), std::vector<std::string>{"cover.png"});
}

}  // namespace
}  // namespace korvi
