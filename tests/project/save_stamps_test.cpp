// The stamp of saves that come close together: the chapter is always written
// at once; the manifest's new `modified` may wait in memory, but every reader
// of the store sees it, and it reaches the disk before the library is listed,
// with the next manifest write, or when the process ends.
#include "project/save_stamps.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "base/json_text.hpp"
#include "project/library.hpp"
#include "project/manifest_access.hpp"
#include "project/project_creation.hpp"
#include "project/sections.hpp"
#include "support/files.hpp"
#include "support/temp_home.hpp"

namespace korvi::project {
namespace {

using korvi::testing::read_file;

class SaveStamps : public korvi::testing::TempHome {
 protected:
  std::string make_book(const char* title) {
    auto made = create_project(title, "Ann", std::nullopt);
    EXPECT_TRUE(made.ok()) << (made.ok() ? "" : made.error());
    return made.ok() ? made.value() : std::string();
  }
  // `modified` as korvi.json holds it on the disk.
  static std::string on_disk(const std::string& book) {
    auto manifest = manifest_from_json(read_file(std::filesystem::path(book) / "korvi.json"));
    EXPECT_TRUE(manifest.ok());
    return manifest.ok() ? manifest->modified : std::string();
  }
  static std::string seen(const std::string& book) {
    auto manifest = open_project(book);
    EXPECT_TRUE(manifest.ok());
    return manifest.ok() ? manifest->modified : std::string();
  }
  static void save(const std::string& book, const char* text) {
    auto saved = save_chapter(book, "chapter", "01-chapter-one", json::Value(text));
    ASSERT_TRUE(saved.ok()) << saved.error();
    EXPECT_EQ(read_file(std::filesystem::path(book) / "chapters" / "01-chapter-one.json"),
              json::json_to_pretty_string(json::Value(text)));
  }
  static std::vector<std::string> listed_titles() {
    auto listed = list_projects();
    EXPECT_TRUE(listed.ok());
    std::vector<std::string> titles;
    if (listed.ok())
      for (const auto& e : listed.value()) titles.push_back(e.title);
    return titles;
  }
};

TEST_F(SaveStamps, ASaveRightAfterAnotherKeepsItsStampWhereEveryReaderSeesIt) {
  const std::string older = make_book("Older");
  const std::string newer = make_book("Newer");
  save(older, "first");  // writes the manifest: nothing was written by a save before
  const std::string first = on_disk(older);
  save(newer, "other book");
  save(older, "second");  // within the interval: the stamp waits

  EXPECT_EQ(on_disk(older), first);
  EXPECT_GT(seen(older), first);
  {
    std::lock_guard guard(manifest_lock());
    EXPECT_TRUE(kept_stamp(std::filesystem::path(older)).has_value());
  }
  // The library is sorted by the newest stamps, which it writes first.
  EXPECT_THAT(listed_titles(), ::testing::ElementsAre("Older", "Newer"));
  EXPECT_EQ(on_disk(older), seen(older));
  EXPECT_GT(on_disk(older), first);
}

TEST_F(SaveStamps, TheNextManifestWriteSupersedesAKeptStamp) {
  const std::string book = make_book("Book");
  save(book, "one");
  save(book, "two");
  const std::string kept = seen(book);
  ASSERT_GT(kept, on_disk(book));
  ASSERT_TRUE(rename_spine_entry(book, "01-chapter-one", "Renamed").ok());
  std::lock_guard guard(manifest_lock());
  EXPECT_FALSE(kept_stamp(std::filesystem::path(book)).has_value());
  EXPECT_GE(on_disk(book), kept);
}

TEST_F(SaveStamps, AKeptStampOnlyMovesTheTimeForwardAndGoesWithItsProject) {
  EXPECT_EQ(later_stamp("2026-01-02T00:00:00+00:00", "2026-01-01T00:00:00+00:00"),
            "2026-01-02T00:00:00+00:00");
  EXPECT_EQ(later_stamp("2026-01-01T00:00:00+00:00", "2026-01-01T00:00:00.5+00:00"),
            "2026-01-01T00:00:00.5+00:00");
  EXPECT_EQ(later_stamp("2026-01-01T00:00:00+00:00", std::nullopt), "2026-01-01T00:00:00+00:00");

  const std::string book = make_book("Gone");
  save(book, "one");
  save(book, "two");
  std::filesystem::remove_all(book);
  std::lock_guard guard(manifest_lock());
  EXPECT_TRUE(write_kept_stamps().ok());
  EXPECT_FALSE(kept_stamp(std::filesystem::path(book)).has_value());
}

TEST_F(SaveStamps, AStampStillKeptWhenTheProgramEndsIsWritten) {
  const std::string book = make_book("Book");
  save(book, "one");
  const std::string first = on_disk(book);
  EXPECT_EXIT(
      {
        save(book, "two");
        std::exit(on_disk(book) == first ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
  EXPECT_GT(on_disk(book), first);
}

}  // namespace
}  // namespace korvi::project
