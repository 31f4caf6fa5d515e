/*
 * Checks which files the read and copy functions accept and which error text they give for the
 * rest. The file tests build pipes, links, folders and oversized files in a temporary home, then
 * put the same path through several entry points, so that the byte, text and copy variants agree.
 * Where a refusal could have another cause, a neighbouring read that succeeds shows that the file
 * itself is in order. The last tests need no files and check the UTF-8 validation and repair
 * directly.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "base/files.hpp"
#include "support/files.hpp"
#include "support/results.hpp"
#include "support/temp_home.hpp"

namespace korvi {
namespace {

namespace fs = std::filesystem;

class FileRead : public korvi::testing::TempHome {};

using korvi::testing::error_of;

// Each of these, where a file should be, would hang a read (a pipe with no
// writer), fill the memory (a device without end) or loop: every read and
// copy refuses it at once.
TEST_F(FileRead, OnlyRegularFilesAreReadOrCopied) {
  const fs::path fifo = home() / "pipe";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  fs::create_directory(home() / "folder");
  // The first link points at a name that does not exist yet, which is allowed; the second closes
  // the loop.
  fs::create_symlink(home() / "loop-b", home() / "loop-a");
  fs::create_symlink(home() / "loop-a", home() / "loop-b");
  const struct {
    const char* label;
    fs::path path;
    std::string error;
  } cases[] = {
      {"pipe", fifo, "not a regular file"},
      {"device", "/dev/zero", "not a regular file"},
      {"folder", home() / "folder", "Is a directory"},
      {"link loop", home() / "loop-a", "Too many levels of symbolic links"},
      {"missing", home() / "missing", "No such file or directory"},
  };
  // The device would open and deliver bytes without complaint, so only a check of the file's type
  // can refuse it. A folder has its own message, unlike the pipe and the device.
  for (const auto& c : cases) {
    EXPECT_EQ(error_of(read_file_bytes(c.path)), c.error) << c.label;
    EXPECT_EQ(error_of(read_text_file(c.path)), c.error) << c.label;
    EXPECT_EQ(error_of(StagedFile::copy_of(c.path, home() / "copy.png")), c.error) << c.label;
  }
  // One look after the loop is enough: a copy wrongly made in any of the cases would still be
  // there.
  EXPECT_FALSE(fs::exists(home() / "copy.png"));
}

TEST_F(FileRead, FilesOverTheCapAreRefused) {
  const fs::path huge = home() / "huge.json";
  write_file(huge, "");
  // One byte over the cap is the smallest size that must fail, so a comparison that is off by one
  // shows up here.
  fs::resize_file(huge, max_read_bytes + 1);  // sparse: no disk space taken
  const std::string refused = "the file is larger than 256 MB";
  EXPECT_EQ(error_of(read_file_bytes(huge)), refused);
  EXPECT_EQ(error_of(read_text_file_no_follow(huge)), refused);
  EXPECT_EQ(error_of(StagedFile::copy_of(huge, home() / "copy.json")), refused);
  // The refused copy leaves neither its target nor a temporary file behind.
  EXPECT_EQ(names_in(home()), std::vector<std::string>{"huge.json"});
}

TEST_F(FileRead, TheNoFollowReadsRefuseALinkAtThePathOnly) {
  write_file(home() / "real" / "chapters" / "one.json", "{}");
  write_file(home() / "secret.txt", "private");
  fs::create_symlink(home() / "secret.txt", home() / "real" / "chapters" / "two.json");
  // A project reached through a link of its own, as a library may be.
  fs::create_directory_symlink(home() / "real", home() / "linked");

  // All three ways to ask for a no-follow read, the two named functions and the option, must give
  // the same refusal.
  const std::string refused = "the file is a symbolic link, which is not followed";
  EXPECT_EQ(error_of(read_text_file_no_follow(home() / "real" / "chapters" / "two.json")), refused);
  EXPECT_EQ(error_of(read_file_bytes_no_follow(home() / "real" / "chapters" / "two.json")),
            refused);
  EXPECT_EQ(
      error_of(read_file_bytes(home() / "real" / "chapters" / "two.json", {.follow_links = false})),
      refused);
  // The ordinary read goes through the same link and gets the text, so the refusals above come
  // from the no-follow rule and not from a broken link.
  EXPECT_EQ(read_text_file(home() / "real" / "chapters" / "two.json").value(), "private");
  // Here the link is a folder on the way and the last part of the path is a regular file, so even
  // the no-follow read accepts it.
  EXPECT_EQ(read_text_file_no_follow(home() / "linked" / "chapters" / "one.json").value(), "{}");
}

TEST_F(FileRead, RelativePathsAreTakenFromTheOpenFolderGiven) {
  write_file(home() / "library" / "book" / "korvi.json", "{\"title\": \"Book\"}");
  write_file(home() / "secret.txt", "private");
  fs::create_symlink(home() / "secret.txt", home() / "library" / "book" / "linked.json");
  const int library = ::open((home() / "library").c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  ASSERT_GE(library, 0);
  EXPECT_EQ(read_text_file("book/korvi.json", {.relative_to = library}).value(),
            "{\"title\": \"Book\"}");
  // Both options hold together: the path is looked up from the open folder and its last part is
  // still not followed.
  EXPECT_EQ(
      error_of(read_text_file("book/linked.json", {.follow_links = false, .relative_to = library})),
      "the file is a symbolic link, which is not followed");
  EXPECT_EQ(error_of(read_text_file("book/none.json", {.relative_to = library})),
            "No such file or directory");
  EXPECT_TRUE(path_exists(library, "book/korvi.json"));
  // The file lies one level down, in book, so the bare name must not be found from the library
  // folder.
  EXPECT_FALSE(path_exists(library, "korvi.json"));
  // An absolute path is itself, whatever the folder.
  EXPECT_EQ(read_text_file(home() / "secret.txt", {.relative_to = library}).value(), "private");
  ::close(library);
}

TEST_F(FileRead, APathHoldingNulIsRefused) {
  write_file(home() / "a.json", "{}");
  // The length 13 counts 6 characters, the NUL and 6 more; without it the string would end at the
  // NUL. The system calls stop there too and would open a.json, which exists, so the path must be
  // refused before it reaches them.
  const fs::path cut = home() / std::string("a.json\0.other", 13);
  EXPECT_EQ(error_of(read_file_bytes(cut)), "the path contains a NUL character");
  EXPECT_EQ(error_of(read_text_file(cut)), "the path contains a NUL character");
  EXPECT_FALSE(path_exists(cut));
}

TEST_F(FileRead, TextMustBeValidUtf8) {
  // The bytes C0 80 are an overlong form of NUL, which UTF-8 forbids. The text read fails instead
  // of repairing them, while the byte read returns them unchanged.
  write_file(home() / "bad.json", "{\"a\":\"\xC0\x80\"}");
  EXPECT_EQ(error_of(read_text_file(home() / "bad.json")), "stream did not contain valid UTF-8");
  EXPECT_EQ(read_file_bytes(home() / "bad.json").value(), "{\"a\":\"\xC0\x80\"}");
}

TEST(Utf8, ValidationAndRepair) {
  const struct {
    const char* label;
    std::string text;
    bool valid;
    std::string repaired;
  } cases[] = {
      {"ascii", "plain", true, "plain"},
      {"two to four bytes", "\xC3\xA9\xE2\x80\x94\xF0\x9F\x93\x96", true,
       "\xC3\xA9\xE2\x80\x94\xF0\x9F\x93\x96"},
      {"replacement character itself", "\xEF\xBF\xBD", true, "\xEF\xBF\xBD"},
      {"overlong", "a\xC0\x80z", false, "a\xEF\xBF\xBDz"},
      {"overlong three bytes", "\xE0\x80\xAF", false, "\xEF\xBF\xBD"},
      {"surrogate", "\xED\xA0\x80", false, "\xEF\xBF\xBD"},
      {"past U+10FFFF", "\xF4\x90\x80\x80", false, "\xEF\xBF\xBD"},
      {"cut short", "ab\xE2\x80", false, "ab\xEF\xBF\xBD"},
      {"stray continuation", "\x80x", false, "\xEF\xBF\xBDx"},
      {"a run of bad bytes is one replacement", "\xFF\xFE\xFD!", false, "\xEF\xBF\xBD!"},
  };
  // Valid text must come back from the repair unchanged. In the others a whole run of bad bytes
  // becomes one U+FFFD, written EF BF BD: the three bytes FF FE FD before the exclamation mark
  // give one, not three.
  for (const auto& c : cases) {
    EXPECT_EQ(is_valid_utf8(c.text), c.valid) << c.label;
    EXPECT_EQ(to_valid_utf8(c.text), c.repaired) << c.label;
  }
}

// Long ASCII runs are checked several bytes at a time: a sequence at any
// offset around those steps is still judged, and nothing past the end is read.
TEST(Utf8, SequencesAtEveryOffsetOfAnAsciiRun) {
  for (std::size_t offset = 0; offset <= 20; ++offset) {
    const std::string before(offset, 'a');
    // At offsets 0, 3, 6 and so on nothing follows, so the sequence ends the text; at the others
    // 11 letters follow, enough for another run of ASCII after it.
    const std::string after(offset % 3 == 0 ? 0 : 11, 'z');
    EXPECT_TRUE(is_valid_utf8(before + "\xE2\x80\x94" + after)) << offset;
    EXPECT_FALSE(is_valid_utf8(before + "\xC0\x80" + after)) << offset;
    // Two bytes of a three-byte sequence end the text here, so the check must notice the missing
    // third without reading on.
    EXPECT_FALSE(is_valid_utf8(before + "\xE2\x80")) << offset;
    EXPECT_FALSE(is_valid_utf8(before + "\x80" + after)) << offset;
    const std::string ascii = before + after;
    // At offset 0 both parts are empty, so this also checks that empty text is valid.
    EXPECT_TRUE(is_valid_utf8(std::string_view(ascii.data(), ascii.size()))) << offset;
  }
}

}  // namespace
}  // namespace korvi
