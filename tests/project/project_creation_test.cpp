/*
 * Runs create_project against a temporary home and inspects what it leaves on the disk. Without a
 * path the folder name is derived from the title and placed in the library; a given path is used
 * as it stands. The successful case checks folders, manifest and section files together, and the
 * refusals check both the error text and that existing files stay unchanged or that nothing is
 * left behind.
 */
#include "project/project_creation.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "base/json_text.hpp"
#include "project/manifest_access.hpp"
#include "support/file_size_limit.hpp"
#include "support/temp_home.hpp"

namespace korvi::project {
namespace {

using ::testing::ElementsAre;

class ProjectCreation : public korvi::testing::TempHome {};

// Falls back to a null value when the text does not parse, so the caller's comparison fails as
// well instead of reading the value of an error.
json::Value parse_file(const std::filesystem::path& path) {
  auto value = json::parse_json(korvi::testing::TempHome::read_file(path));
  EXPECT_TRUE(value.ok()) << path;
  return value.ok() ? value.value() : json::Value();
}

TEST_F(ProjectCreation, MakesTheFoldersManifestTitlePageAndFirstChapter) {
  auto made = create_project("My Book", "Ann Lee", std::nullopt);
  ASSERT_TRUE(made.ok()) << made.error();
  // "My Book" becomes "my-book": lower case, with a dash for the space.
  const auto folder = library() / "my-book";
  EXPECT_EQ(made.value(), folder.string());
  // ElementsAre wants exactly these names in this order, so a stray file or a new folder fails the
  // test.
  EXPECT_THAT(names_in(folder), ElementsAre("assets", "back-matter", "chapters", "exports",
                                            "front-matter", "korvi.json", "notes", "themes"));
  EXPECT_TRUE(std::filesystem::is_directory(folder / "assets" / "images"));

  auto manifest = open_project(made.value());
  ASSERT_TRUE(manifest.ok()) << manifest.error();
  EXPECT_EQ(manifest->version, "1.0");
  EXPECT_EQ(manifest->title, "My Book");
  EXPECT_EQ(manifest->author.name, "Ann Lee");
  EXPECT_EQ(manifest->author.bio, "");
  EXPECT_EQ(manifest->language, "en");
  EXPECT_EQ(manifest->theme, "classic");
  EXPECT_EQ(manifest->trim_size, "");
  EXPECT_FALSE(manifest->series.has_value());
  ASSERT_EQ(manifest->spine.size(), 2u);
  EXPECT_EQ(manifest->spine[0].type, SpineEntryType::FrontMatter);
  EXPECT_EQ(manifest->spine[0].file, "title-page");
  EXPECT_EQ(manifest->spine[0].title, "Title Page");
  EXPECT_EQ(manifest->spine[1].type, SpineEntryType::Chapter);
  EXPECT_EQ(manifest->spine[1].file, "01-chapter-one");
  EXPECT_EQ(manifest->spine[1].title, "Chapter One");
  EXPECT_FALSE(manifest->created.empty());
  // A new project has not been modified yet, so both fields hold the same stamp.
  EXPECT_EQ(manifest->created, manifest->modified);

  // The compact text lists keys in alphabetical order, "attrs" before "content" before "type",
  // whatever order they were built in. The book's title ends up as the heading of the title page.
  EXPECT_EQ(
      json::json_to_compact_string(parse_file(folder / "front-matter" / "title-page.json")),
      R"({"content":[{"attrs":{"level":1},"content":[{"text":"My Book","type":"text"}],"type":"heading"}],"type":"doc"})");
  EXPECT_EQ(
      json::json_to_compact_string(parse_file(folder / "chapters" / "01-chapter-one.json")),
      R"({"content":[{"attrs":{"level":1},"content":[{"text":"Chapter One","type":"text"}],"type":"heading"},)"
      R"({"content":[{"text":"Start writing...","type":"text"}],"type":"paragraph"}],"type":"doc"})");
}

TEST_F(ProjectCreation, RefusesAFolderThatExists) {
  auto first = create_project("My Book", "Ann", std::nullopt);
  ASSERT_TRUE(first.ok());
  const std::string before = read_file(library() / "my-book" / "korvi.json");

  // The "!" has no place in a folder name, so this title also leads to "my-book" and meets the
  // first project.
  auto second = create_project("My Book!", "Bob", std::nullopt);
  ASSERT_FALSE(second.ok());
  EXPECT_EQ(second.error(),
            "Project directory already exists: " + (library() / "my-book").string());
  EXPECT_EQ(read_file(library() / "my-book" / "korvi.json"), before);

  // An existing folder is refused even when it is empty; create_project insists on making the
  // folder itself.
  std::filesystem::create_directories(home() / "empty");
  auto into_empty = create_project("X", "Ann", (home() / "empty").string());
  ASSERT_FALSE(into_empty.ok());
  EXPECT_EQ(into_empty.error(), "Project directory already exists: " + (home() / "empty").string());
}

// Such titles leave nothing to build a folder name from, and joining an empty name to the library
// path would point at the library itself.
TEST_F(ProjectCreation, ATitleWithoutLettersDoesNotTurnTheLibraryIntoAProject) {
  for (const char* title : {"!!!", "", " - "}) {
    auto made = create_project(title, "Ann", std::nullopt);
    ASSERT_FALSE(made.ok()) << title;
    EXPECT_EQ(made.error(), "The title '" + std::string(title) +
                                "' has no letter or digit to name the project folder after");
  }
  // The refusal comes before any folder is made, so not even the library exists.
  EXPECT_FALSE(std::filesystem::exists(library()));
  // A default string_view is a path that was given but is empty, unlike std::nullopt, which asks
  // for a folder in the library.
  auto empty_path = create_project("Book", "Ann", std::string_view());
  ASSERT_FALSE(empty_path.ok());
  EXPECT_EQ(empty_path.error(), "The project folder path is empty");
  // Looks in the current folder, where an empty path would have put the chapters.
  EXPECT_FALSE(std::filesystem::exists("chapters"));
  // With an explicit folder such a title is fine.
  auto made = create_project("!!!", "Ann", (home() / "punctuation").string());
  ASSERT_TRUE(made.ok()) << made.error();
}

TEST_F(ProjectCreation, AGivenPathIsUsedExactlyAndCreatedWithItsParents) {
  // None of these three levels exists yet, so the parents "a" and "b" have to be made too.
  const auto deep = home() / "a" / "b" / "c";
  auto made = create_project("Deep", "", deep.string());
  ASSERT_TRUE(made.ok()) << made.error();
  EXPECT_EQ(made.value(), deep.string());
  auto manifest = open_project(made.value());
  ASSERT_TRUE(manifest.ok());
  // An empty author name is accepted and stored as it is.
  EXPECT_EQ(manifest->author.name, "");
  EXPECT_FALSE(std::filesystem::exists(library() / "deep"));
}

TEST_F(ProjectCreation, FailuresStopAtTheirStepAndLeaveNoHalfProject) {
  // A regular file where a parent folder is needed makes the first folder, chapters, fail.
  write_file(home() / "file", "x");
  auto blocked = create_project("T", "A", (home() / "file" / "book").string());
  ASSERT_FALSE(blocked.ok());
  EXPECT_EQ(blocked.error(), "Failed to create directory chapters: Not a directory");

  // Every write past 300 bytes fails: the manifest cannot be written, no
  // section file is written after it, and the folders made before go again.
  Result<std::string> cut = fail("");
  {
    // The limit holds only inside this block, so the checks below run without it.
    korvi::testing::FileSizeLimit limit(300);
    cut = create_project("Cut Short", "A", (home() / "cut").string());
  }
  ASSERT_FALSE(cut.ok());
  EXPECT_EQ(cut.error(), "Failed to write manifest: File too large");
  // The project folder itself has to go as well: left behind, it would make the next attempt fail
  // with "already exists".
  EXPECT_FALSE(std::filesystem::exists(home() / "cut"));
}

}  // namespace
}  // namespace korvi::project
