/*
 * Drives the reading, writing and locking of a project's korvi.json through real files in a
 * temporary home. A read, write and read again shows which keys survive and which defaults are
 * filled in, and the failure tests tie each error text to the step that failed. The rest is about
 * concurrency: a thread held up by the manifest lock, a reader polling the bytes while the file is
 * rewritten, and ten processes adding chapters to one book. Those tests lean on the project
 * operations taking the lock themselves.
 */
#include "project/manifest_access.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "base/files.hpp"
#include "project/metadata.hpp"
#include "project/project_creation.hpp"
#include "project/sections.hpp"
#include "support/at_once.hpp"
#include "support/temp_home.hpp"

namespace korvi::project {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;
using ::testing::StartsWith;

// Leaves out language, theme and series, so a reader has to supply them, and carries one unknown
// key at each of three levels: the top, the author and a spine entry. Its fixed `modified` lets a
// test tell an old stamp from a new one.
constexpr const char* minimal_manifest = R"({
  "version": "1.0",
  "title": "Old Book",
  "author": {"name": "Ann", "shoeSize": 7},
  "spine": [{"type": "chapter", "file": "01-a", "title": "A", "colour": "red"}],
  "created": "2024-01-01T00:00:00+00:00",
  "modified": "2024-01-02T00:00:00+00:00",
  "unknownKey": {"deep": [1, 2, 3]}
})";

class ManifestAccess : public korvi::testing::TempHome {
 protected:
  // Only names the folder; a test has to write korvi.json there, or call create_project, before it
  // can be opened.
  std::filesystem::path project() const { return home() / "book"; }
};

TEST_F(ManifestAccess, ReadFailuresNameTheirStep) {
  write_file(home() / "no-title" / "korvi.json",
             R"({"version":"1.0","author":{"name":"A"},"spine":[],"created":"c","modified":"m"})");
  // The bytes ff and fe cannot occur in UTF-8, so this file fails in the read step and never gets
  // as far as the missing fields.
  write_file(home() / "not-utf8" / "korvi.json", "{\"title\": \"\xff\xfe\"}");
  // The manifest spells the type "chapter"; the capital letter alone makes it an unknown variant.
  write_file(
      home() / "bad-type" / "korvi.json",
      R"({"version":"1.0","title":"T","author":{"name":"A"},"spine":[{"type":"Chapter","file":"f","title":"t"}],"created":"c","modified":"m"})");
  const struct {
    const char* folder;
    const char* error_start;
  } cases[] = {
      {"missing", "Failed to read project manifest: No such file or directory"},
      {"no-title", "Failed to parse project manifest: missing field `title`"},
      {"not-utf8", "Failed to read project manifest: stream did not contain valid UTF-8"},
      {"bad-type", "Failed to parse project manifest: unknown variant `Chapter`"},
  };
  for (const auto& c : cases) {
    auto opened = open_project((home() / c.folder).string());
    ASSERT_FALSE(opened.ok()) << c.folder;
    EXPECT_THAT(opened.error(), StartsWith(c.error_start)) << c.folder;
  }
}

TEST_F(ManifestAccess, WriteRestampsACopyAndDropsUnknownKeys) {
  write_file(project() / "korvi.json", minimal_manifest);
  auto read = read_manifest(project());
  ASSERT_TRUE(read.ok()) << read.error();
  ASSERT_TRUE(write_manifest(project(), read.value()).ok());
  EXPECT_EQ(read->modified, "2024-01-02T00:00:00+00:00");  // the caller's copy is untouched

  const std::string text = read_file(project() / "korvi.json");
  EXPECT_THAT(text, Not(HasSubstr("unknownKey")));
  EXPECT_THAT(text, Not(HasSubstr("shoeSize")));
  EXPECT_THAT(text, Not(HasSubstr("colour")));
  // The source text has no language, theme or series. Reading fills them in and writing spells
  // them out, an absent series as null.
  EXPECT_THAT(text, HasSubstr("\"language\": \"en\""));
  EXPECT_THAT(text, HasSubstr("\"theme\": \"classic\""));
  EXPECT_THAT(text, HasSubstr("\"series\": null"));
  // The file ends with the closing brace and no newline; the torn-read check in the racing test
  // relies on that last byte.
  EXPECT_NE(text.back(), '\n');

  auto again = read_manifest(project());
  ASSERT_TRUE(again.ok());
  EXPECT_NE(again->modified, read->modified);
  // With the old stamp put back, comparing the whole JSON covers all the other fields at once.
  again->modified = read->modified;
  EXPECT_EQ(to_pretty_json(again.value()), to_pretty_json(read.value()));
}

TEST_F(ManifestAccess, WriteFailureKeepsTheOldManifest) {
  write_file(project() / "korvi.json", minimal_manifest);
  auto read = read_manifest(project());
  ASSERT_TRUE(read.ok());
  // A folder in place of the manifest's folder: the write cannot start.
  auto written = write_manifest(home() / "book" / "korvi.json", read.value());
  ASSERT_FALSE(written.ok());
  // korvi.json is a regular file here, so using it as the project folder gives "Not a directory"
  // before anything is replaced.
  EXPECT_EQ(written.error(), "Failed to write manifest: Not a directory");
  EXPECT_EQ(read_file(project() / "korvi.json"), minimal_manifest);
}

TEST_F(ManifestAccess, OpenProjectWaitsForTheLockHolder) {
  write_file(project() / "korvi.json", minimal_manifest);
  std::atomic<bool> done{false};
  // Declared outside the locked block because the join has to come after the guard is released;
  // joining inside would wait forever for a thread that waits for the lock.
  std::thread reader;
  {
    std::lock_guard guard(manifest_lock());
    reader = std::thread([&] {
      auto opened = open_project(project().string());
      EXPECT_TRUE(opened.ok());
      done = true;
    });
    // Gives the thread time to reach the lock. A thread that starts late cannot make the next
    // check fail, since `done` is then still false.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(done.load());
  }
  reader.join();
  EXPECT_TRUE(done.load());
}

TEST_F(ManifestAccess, ReadersNeverSeeAHalfWrittenManifest) {
  auto made = create_project("Racing", "Ann", (home() / "race").string());
  ASSERT_TRUE(made.ok()) << made.error();
  const std::string path = made.value();
  const auto file = manifest_path(path);
  // Titles of very different lengths, so a reader that caught the file in the
  // middle of a rewrite would find it empty or cut short.
  const std::string long_title(100000, 'x');

  std::atomic<bool> stop{false};
  std::atomic<int> torn{0};
  std::atomic<int> parse_failures{0};
  std::atomic<int> reads{0};
  std::thread reader([&] {
    while (!stop) {
      // Without the lock: the file on disk itself must always be whole. Most
      // rounds only look at the bytes, so the reader looks often.
      auto text = read_text_file(file);
      // A whole manifest ends with '}', so an empty file or one cut inside the long title counts
      // as torn.
      if (!text.ok() || text->empty() || text->back() != '}') ++torn;
      // Every 64th round also opens the project the normal way, which parses the whole text.
      if (++reads % 64 == 0 && !open_project(path).ok()) ++parse_failures;
    }
  });
  for (int i = 0; i < 200; ++i) {
    UpdateProjectMetadataArgs args;
    args.project_path = path;
    // Even rounds write a title of 100000 characters and odd rounds one of 5, so the file keeps
    // growing and shrinking under the reader.
    args.title = (i % 2 == 0) ? long_title : std::string("short");
    auto updated = update_project_metadata(args);
    ASSERT_TRUE(updated.ok()) << updated.error();
  }
  stop = true;
  reader.join();
  EXPECT_EQ(torn.load(), 0);
  EXPECT_EQ(parse_failures.load(), 0);
  // Zero torn reads would prove nothing if the reader had never run.
  EXPECT_GT(reads.load(), 0);
}

// Ten programs changing one manifest at once (korvi-invoke runs, a second
// session) lose none of the changes.
TEST_F(ManifestAccess, TenProgramsChangingOneManifestAtOnceLoseNothing) {
  auto made = create_project("Book", "Ann", project().string());
  ASSERT_TRUE(made.ok()) << made.error();
  const std::string book = made.value();
  ASSERT_TRUE(korvi::testing::run_in_processes_at_once(10, [&book](int k) {
    return create_chapter(book, "Part " + std::to_string(k), std::nullopt).ok();
  }));
  auto manifest = open_project(book);
  ASSERT_TRUE(manifest.ok());
  std::vector<std::string> titles;
  for (const auto& entry : manifest->spine) titles.push_back(entry.title);
  for (int k = 0; k < 10; ++k)
    EXPECT_THAT(titles, ::testing::Contains("Part " + std::to_string(k)));
  // The new project's title page and first chapter plus the ten parts make 12; a larger number
  // would mean that a part was added twice.
  EXPECT_EQ(titles.size(), 12u);
}

}  // namespace
}  // namespace korvi::project
