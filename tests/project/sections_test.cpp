/*
 * Covers saving and loading section files and the effect of a save on the manifest's stamp. A save
 * reads the manifest first, then writes the chapter, then the manifest, and the tests break this
 * chain at different points to see which files changed and which error comes back. Failures are
 * provoked with missing files and folders, a file size limit, or replaced fsync and rename calls.
 * The last test gives load, save, delete and reorder names that point outside their folder.
 */
#include "project/sections.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "base/file_system_calls.hpp"
#include "base/json_text.hpp"
#include "project/book_fixture.hpp"
#include "support/file_size_limit.hpp"

namespace korvi::project {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::Not;
using ::testing::StartsWith;
using namespace std::string_literals;

class Sections : public korvi::testing::BookTest {};

// Reports bad test data at the place of use and falls back to a null value, since a function that
// returns a value cannot use ASSERT.
json::Value parse(const std::string& text) {
  auto value = json::parse_json(text);
  EXPECT_TRUE(value.ok()) << text;
  return value.ok() ? value.value() : json::Value();
}

TEST_F(Sections, SaveWritesSortedPrettyJsonAndRestampsTheManifest) {
  age_manifest();
  // "type" stands before "content" here, so a stored text that begins with "content" shows that
  // the keys were sorted. The null commentId has to survive the round trip too.
  const auto doc = parse(R"({"type":"doc","content":[{"type":"paragraph","content":[
      {"type":"text","text":"Hi","marks":[{"type":"inlineComment","attrs":{"commentText":"c","commentId":null}}]}]}]})");
  ASSERT_TRUE(save_chapter(book(), "chapter", "01-chapter-one", doc).ok());

  const std::string stored = read_file(book_dir() / "chapters" / "01-chapter-one.json");
  // The file holds exactly the pretty text, with nothing added after it.
  EXPECT_EQ(stored, json::json_to_pretty_string(doc));
  EXPECT_THAT(stored, StartsWith("{\n  \"content\": ["));
  EXPECT_NE(stored_modified(), "2000-01-01T00:00:00+00:00");

  auto loaded = load_chapter(book(), "chapter", "01-chapter-one");
  ASSERT_TRUE(loaded.ok()) << loaded.error();
  EXPECT_EQ(loaded.value(), doc);
}

TEST_F(Sections, SaveWritesAFileOutsideTheSpineToo) {
  ASSERT_TRUE(save_chapter(book(), "back-matter", "notes-page", json::Value("just a string")).ok());
  auto loaded = load_chapter(book(), "back-matter", "notes-page");
  ASSERT_TRUE(loaded.ok());
  EXPECT_EQ(loaded.value(), json::Value("just a string"));
  // Still the title page and the first chapter: a save writes the file but does not add it to the
  // spine.
  EXPECT_EQ(spine().size(), 2u);
}

TEST_F(Sections, LoadAndSaveErrors) {
  // A section file may hold any JSON value; loading does not ask for a document object.
  write_file(book_dir() / "chapters" / "number.json", "42");
  // The text stops after the colon, so the parser reaches the end while it still expects a value.
  write_file(book_dir() / "chapters" / "broken.json", "{\"type\":");
  auto number = load_chapter(book(), "chapter", "number");
  ASSERT_TRUE(number.ok());
  EXPECT_EQ(number.value(), json::Value(42));

  // The type has to match exactly: the capital in "Chapter" and the plural "chapters", which is
  // the folder's name, are both unknown.
  const struct {
    const char* type;
    const char* file;
    const char* error_start;
  } loads[] = {
      {"Chapter", "01-chapter-one", "Unknown entry type: Chapter"},
      {"chapters", "01-chapter-one", "Unknown entry type: chapters"},
      {"chapter", "missing", "Failed to read chapter: No such file or directory"},
      {"chapter", "broken", "Failed to parse chapter: EOF while parsing a value"},
  };
  for (const auto& c : loads) {
    auto loaded = load_chapter(book(), c.type, c.file);
    ASSERT_FALSE(loaded.ok()) << c.file;
    EXPECT_THAT(loaded.error(), StartsWith(c.error_start)) << c.file;
  }

  auto unknown = save_chapter(book(), "Chapter", "x", json::Value());
  ASSERT_FALSE(unknown.ok());
  EXPECT_EQ(unknown.error(), "Unknown entry type: Chapter");
}

TEST_F(Sections, SaveIntoAMissingFolderFailsAndLeavesTheManifest) {
  age_manifest();
  // A save does not make a missing section folder again; it fails instead.
  std::filesystem::remove_all(book_dir() / "back-matter");
  auto saved = save_chapter(book(), "back-matter", "about", json::Value());
  ASSERT_FALSE(saved.ok());
  EXPECT_EQ(saved.error(), "Failed to write chapter: No such file or directory");
  // The chapter is written before the manifest, so a failed chapter leaves the old stamp in place.
  EXPECT_EQ(stored_modified(), "2000-01-01T00:00:00+00:00");
  EXPECT_FALSE(std::filesystem::exists(book_dir() / "back-matter"));
}

TEST_F(Sections, SaveWithoutManifestFailsBeforeWritingTheSection) {
  std::filesystem::remove(book_dir() / "korvi.json");
  const std::string before = read_file(book_dir() / "chapters" / "01-chapter-one.json");
  auto saved = save_chapter(book(), "chapter", "01-chapter-one", json::Value("new"));
  ASSERT_FALSE(saved.ok());
  EXPECT_EQ(saved.error(), "Failed to read project manifest: No such file or directory");
  // The manifest is read before the chapter is written. In the other order the new text would
  // already be on the disk when the error comes back.
  EXPECT_EQ(read_file(book_dir() / "chapters" / "01-chapter-one.json"), before);
}

TEST_F(Sections, AFailedSaveLeavesTheOldChapterWhole) {
  const std::string before = read_file(book_dir() / "chapters" / "01-chapter-one.json");
  // With its two quotes this is 100002 bytes of JSON, far beyond the 4096 allowed below.
  const json::Value big = parse("\"" + std::string(100000, 'w') + "\"");
  // Declared outside the block so that the result outlives the limit and the checks run without
  // it.
  Status saved;
  {
    korvi::testing::FileSizeLimit limit(4096);
    saved = save_chapter(book(), "chapter", "01-chapter-one", big);
  }
  ASSERT_FALSE(saved.ok());
  EXPECT_EQ(saved.error(), "Failed to write chapter: File too large");
  EXPECT_EQ(read_file(book_dir() / "chapters" / "01-chapter-one.json"), before);
  // The partly written file must be gone too, not just kept away from the chapter's name.
  EXPECT_THAT(names_in(book_dir() / "chapters"), ElementsAre("01-chapter-one.json"));
}

// A save writes two files, the chapter and then the manifest, each flushed,
// renamed into place and its folder flushed. The stand-ins fail the n-th call
// of one kind (flushes: 1 the chapter, 2 its folder, 3 the manifest, 4 the
// project folder; renames: 1 the chapter, 2 the manifest).
int failing_call = 0;
// Shared by both functions below. Each case installs only one of them, so the count covers a
// single kind of call.
int calls_seen = 0;

// Fails exactly one call and passes the others on. With failing_call at 3, calls 1 and 2 reach the
// real fsync, call 3 returns -1 with EIO, and a fourth would be real again.
int fsync_failing_once(int fd) {
  if (++calls_seen == failing_call) {
    errno = EIO;
    return -1;
  }
  return ::fsync(fd);
}

// Returns before the real rename, so the target keeps its old content, as it would after a genuine
// failure.
int rename_failing_once(const char* from, const char* to) {
  if (++calls_seen == failing_call) {
    errno = EXDEV;
    return -1;
  }
  return ::rename(from, to);
}

TEST_F(Sections, AFailingFlushOrRenameIsTheSavesErrorAndNamesTheFileThatFailed) {
  // The two flags say what the disk holds after the failure, not whether the save succeeded; every
  // case expects an error. `rename` picks which of the two calls is made to fail.
  struct Case {
    const char* what;
    bool rename;
    int call;
    std::string error;
    bool chapter_replaced;
    bool manifest_replaced;
  };
  // A flush of the folder comes after the rename, so the new file is already in place when it
  // fails. Call 2, for example, leaves the new chapter on the disk while the save reports an error
  // and the manifest is not yet written. In the fourth case both files are new and the save still
  // fails.
  const Case cases[] = {
      {"chapter flush", false, 1, "Failed to write chapter: Input/output error", false, false},
      {"chapter folder flush", false, 2, "Failed to write chapter: Input/output error", true,
       false},
      {"manifest flush", false, 3, "Failed to write manifest: Input/output error", true, false},
      {"project folder flush", false, 4, "Failed to write manifest: Input/output error", true,
       true},
      {"chapter rename", true, 1, "Failed to write chapter: Invalid cross-device link", false,
       false},
      {"manifest rename", true, 2, "Failed to write manifest: Invalid cross-device link", true,
       false},
  };
  const std::string chapter = book_dir() / "chapters" / "01-chapter-one.json";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Aged again for each case, because the project folder flush case leaves a new stamp behind.
    age_manifest();
    // Read again for each case, since the cases before may have replaced the chapter.
    const std::string before = read_file(chapter);
    Status saved;
    {
      // Starts from the calls in use, so everything except the one replaced function keeps working
      // normally.
      FileSystemCalls calls = file_system_calls();
      if (c.rename)
        calls.rename = rename_failing_once;
      else
        calls.fsync = fsync_failing_once;
      failing_call = c.call;
      // Each case counts from zero; otherwise the calls of earlier cases would shift which one
      // fails.
      calls_seen = 0;
      // Lives until the end of the block, so the checks below run with the former calls back in
      // place.
      const ScopedFileSystemCalls faults(calls);
      saved = save_chapter(book(), "chapter", "01-chapter-one", json::Value(c.what));
    }
    ASSERT_FALSE(saved.ok());
    EXPECT_EQ(saved.error(), c.error);
    // Each case saves its own name as the text, so the new content cannot be mistaken for what an
    // earlier case left there.
    EXPECT_EQ(read_file(chapter),
              c.chapter_replaced ? json::json_to_pretty_string(json::Value(c.what)) : before);
    // The left side is true while the old stamp is still there, which has to be the opposite of
    // the manifest having been replaced.
    EXPECT_EQ(stored_modified() == "2000-01-01T00:00:00+00:00", !c.manifest_replaced);
    // Nothing of the failed step is left beside the files.
    EXPECT_THAT(names_in(book_dir() / "chapters"), ElementsAre("01-chapter-one.json"));
    EXPECT_THAT(names_in(book_dir()), Not(Contains(StartsWith(".korvi-"))));
  }
}

// Every save stamps the manifest on the disk before it answers, however close
// the saves come, and a reader sees exactly what the file holds.
TEST_F(Sections, EverySaveRestampsTheManifestOnTheDiskAtOnce) {
  std::string last = read_file(book_dir() / "korvi.json");
  for (const char* text : {"one", "two", "three"}) {
    // Without ageing it again, the stamp of the previous round could pass for one made by this
    // save.
    age_manifest();
    ASSERT_TRUE(save_chapter(book(), "chapter", "01-chapter-one", json::Value(text)).ok());
    // Parses the bytes of the file directly, so that a stamp known only in memory would not be
    // seen here.
    auto on_disk = manifest_from_json(read_file(book_dir() / "korvi.json"));
    ASSERT_TRUE(on_disk.ok());
    EXPECT_NE(on_disk->modified, "2000-01-01T00:00:00+00:00") << text;
    EXPECT_EQ(stored_modified(), on_disk->modified) << text;
  }
  // Nothing but the sections stays beside them.
  EXPECT_THAT(names_in(book_dir() / "chapters"), ElementsAre("01-chapter-one.json"));
}

TEST_F(Sections, FileNamesThatLeaveTheirFolderAreRefusedBeforeAnythingIsTouched) {
  write_file(home() / "victim.json", "precious");
  // "../victim" taken from the chapters folder would land on this file once ".json" is added.
  write_file(book_dir() / "victim.json", "precious");
  age_manifest();
  const std::string manifest_before = read_file(book_dir() / "korvi.json");
  // The s suffix keeps the part after the NUL. Without it the last name would end at
  // "01-chapter-one", a real chapter that the delete below would remove.
  const std::string names[] = {"../../victim", "../victim",   "..\\victim",
                               "C:victim",     "/tmp/victim", "01-chapter-one\0/../../victim"s};
  for (const std::string& name : names) {
    EXPECT_FALSE(load_chapter(book(), "chapter", name).ok()) << name;
    EXPECT_FALSE(save_chapter(book(), "chapter", name, json::Value("evil")).ok()) << name;
    EXPECT_FALSE(delete_chapter(book(), name, SpineEntryType::Chapter).ok()) << name;
    // A reorder takes its file names from the caller as well, as part of the spine entries, so it
    // has to check them too.
    EXPECT_FALSE(reorder_spine(book(), {SpineEntry{SpineEntryType::Chapter, name, "Evil"}}).ok())
        << name;
  }
  // The loop only asks for a refusal; this call also checks that the text quotes the name and
  // lists the forbidden characters.
  auto refused = save_chapter(book(), "chapter", "../victim", json::Value("evil"));
  ASSERT_FALSE(refused.ok());
  EXPECT_EQ(refused.error(),
            "Invalid file name '../victim': it must not contain '/', '\\', ':' or a NUL character");
  EXPECT_EQ(read_file(home() / "victim.json"), "precious");
  EXPECT_EQ(read_file(book_dir() / "victim.json"), "precious");
  // The comparison covers the stamp too, so a refused operation that still rewrote the manifest
  // would be noticed.
  EXPECT_EQ(read_file(book_dir() / "korvi.json"), manifest_before);
  EXPECT_THAT(names_in(book_dir() / "chapters"), ElementsAre("01-chapter-one.json"));
}

}  // namespace
}  // namespace korvi::project
