/*
 * Checks the functions that create, delete, rename and reorder a book's spine entries, looking at
 * the stored spine as well as at the section files. Tests start from the fixture's book, which
 * holds a title page and one chapter, or set a spine of their own first. They run an edit and read
 * the result back with spine(), whose strings give type, file and title in that order. Where it
 * matters whether the manifest was rewritten, age_manifest() comes before the edit and
 * stored_modified() is compared with the year-2000 stamp after it.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "base/json_text.hpp"
#include "project/book_fixture.hpp"
#include "project/sections.hpp"

namespace korvi::project {
namespace {

using ::testing::ElementsAre;
using T = SpineEntryType;

class SpineEdits : public korvi::testing::BookTest {};

TEST_F(SpineEdits, CreateChapterNumbersByChaptersAndWritesAHeadingDocument) {
  age_manifest();
  auto second = create_chapter(book(), "Chapter 2", std::nullopt);
  ASSERT_TRUE(second.ok()) << second.error();
  auto third = create_chapter(book(), "Chapter 3", std::nullopt);
  ASSERT_TRUE(third.ok());
  // The spine holds a title page and two chapters at this point; counting chapters gives 03, while
  // counting all entries would give 04.
  EXPECT_EQ(third->file, "03-chapter-3");
  EXPECT_EQ(third->title, "Chapter 3");
  EXPECT_EQ(third->type, T::Chapter);
  // The entry's keys are written as type, file, title, not in alphabetical order like those of the
  // chapter document below.
  EXPECT_EQ(to_compact_json(third.value()),
            R"({"type":"chapter","file":"03-chapter-3","title":"Chapter 3"})");
  EXPECT_NE(stored_modified(), "2000-01-01T00:00:00+00:00");

  // Parsing the file and writing it out compactly keeps the comparison independent of the file's
  // own white space.
  auto doc = json::parse_json(read_file(book_dir() / "chapters" / "03-chapter-3.json"));
  ASSERT_TRUE(doc.ok());
  EXPECT_EQ(
      json::json_to_compact_string(doc.value()),
      R"({"content":[{"attrs":{"level":1},"content":[{"text":"Chapter 3","type":"text"}],"type":"heading"},)"
      R"({"content":[],"type":"paragraph"}],"type":"doc"})");
}

TEST_F(SpineEdits, CreateChapterPlacesBehindAfterIndexOrAtTheEnd) {
  // The index names the entry to go behind, so 0 lands after the title page and not at the front.
  // The number still comes from the chapter count: the new file is 02 although it now stands
  // before 01, and nothing is renumbered.
  ASSERT_TRUE(create_chapter(book(), "Two", 0).ok());
  EXPECT_THAT(spine(), ElementsAre("front-matter title-page Title Page", "chapter 02-two Two",
                                   "chapter 01-chapter-one Chapter One"));
  ASSERT_TRUE(create_chapter(book(), "Last", 3).ok());  // the spine's length: appended
  // An index far past the end appends too, instead of failing.
  ASSERT_TRUE(create_chapter(book(), "Later", 99).ok());
  EXPECT_THAT(spine(), ElementsAre("front-matter title-page Title Page", "chapter 02-two Two",
                                   "chapter 01-chapter-one Chapter One", "chapter 03-last Last",
                                   "chapter 04-later Later"));
}

TEST_F(SpineEdits, ChapterNamesPadToTwoDigitsAndNeverOverwrite) {
  std::vector<SpineEntry> many;
  // With 99 chapters the next number is 100: two digits are a minimum width, and a third is not
  // cut off.
  for (int i = 0; i < 99; ++i) many.push_back({T::Chapter, "c" + std::to_string(i), "C"});
  set_spine(many);
  auto hundredth = create_chapter(book(), "The End", std::nullopt);
  ASSERT_TRUE(hundredth.ok());
  EXPECT_EQ(hundredth->file, "100-the-end");

  // Two chapters make the next number 3, so the title "Chapter 3" leads to the name 03-chapter-3,
  // which is already taken.
  set_spine(
      {{T::Chapter, "01-chapter-one", "Chapter One"}, {T::Chapter, "03-chapter-3", "Chapter 3"}});
  // Known content in the taken file shows below that the new chapter went to a name ending in -2
  // and left this one alone.
  write_file(book_dir() / "chapters" / "03-chapter-3.json", "\"kept\"");
  auto again = create_chapter(book(), "Chapter 3", std::nullopt);
  ASSERT_TRUE(again.ok());
  EXPECT_EQ(again->file, "03-chapter-3-2");
  EXPECT_EQ(read_file(book_dir() / "chapters" / "03-chapter-3.json"), "\"kept\"");

  // The title has no letters or digits, so its slug is empty and the name is just number and
  // hyphen: three chapters exist, hence "04-".
  auto no_letters = create_chapter(book(), "?!", std::nullopt);
  ASSERT_TRUE(no_letters.ok());
  EXPECT_EQ(no_letters->file, "04-");
}

TEST_F(SpineEdits, CreateChapterFailures) {
  // A missing chapters folder is not made again by create_chapter, which makes the write of the
  // section file fail.
  std::filesystem::remove_all(book_dir() / "chapters");
  age_manifest();
  auto no_folder = create_chapter(book(), "X", std::nullopt);
  ASSERT_FALSE(no_folder.ok());
  EXPECT_EQ(no_folder.error(), "Failed to write chapter: No such file or directory");
  // The old stamp shows that a failed chapter write leaves the manifest alone, so the spine gains
  // no entry without a file.
  EXPECT_EQ(stored_modified(), "2000-01-01T00:00:00+00:00");

  auto no_project = create_chapter((home() / "nothing").string(), "X", std::nullopt);
  ASSERT_FALSE(no_project.ok());
  EXPECT_EQ(no_project.error(), "Failed to read project manifest: No such file or directory");
}

TEST_F(SpineEdits, MatterPagesGoBehindTheirKindWithUniqueNames) {
  // The same title three times: the first page takes the plain slug, and the suffixes count from
  // 2.
  for (const char* expected : {"dedication", "dedication-2", "dedication-3"}) {
    auto page = create_matter_page(book(), "Dedication", "front-matter");
    ASSERT_TRUE(page.ok()) << page.error();
    EXPECT_EQ(page->file, expected);
  }
  auto about = create_matter_page(book(), "About", "back-matter");
  ASSERT_TRUE(about.ok());
  // A title without letters or digits ("***", a common ornament) names no
  // file: the page is called "untitled", which it can be saved under.
  for (const char* expected : {"untitled", "untitled-2"}) {
    auto ornament = create_matter_page(book(), "***", "back-matter");
    ASSERT_TRUE(ornament.ok()) << ornament.error();
    EXPECT_EQ(ornament->file, expected);
    // Saving under the returned name proves that the name made for an ornament title also passes
    // the checks of save_chapter.
    EXPECT_TRUE(save_chapter(book(), "back-matter", ornament->file, json::Value("text")).ok());
  }
  // An empty slug used as it is would have produced this file.
  EXPECT_FALSE(std::filesystem::exists(book_dir() / "back-matter" / ".json"));
  // Front matter is inserted behind the last front-matter entry, ahead of the chapter, while back
  // matter follows at the end; within a kind the pages keep the order of creation.
  EXPECT_THAT(
      spine(),
      ElementsAre("front-matter title-page Title Page", "front-matter dedication Dedication",
                  "front-matter dedication-2 Dedication", "front-matter dedication-3 Dedication",
                  "chapter 01-chapter-one Chapter One", "back-matter about About",
                  "back-matter untitled ***", "back-matter untitled-2 ***"));
}

TEST_F(SpineEdits, AMatterPageOfANewKindGoesFirstOrLast) {
  // With no matter entry in the spine there is nothing of the same kind to go behind, so the place
  // depends on the kind alone.
  set_spine({{T::Chapter, "01-chapter-one", "Chapter One"}});
  // Unlike the chapters folder, a missing matter folder is created when a page needs it.
  std::filesystem::remove_all(book_dir() / "front-matter");
  ASSERT_TRUE(create_matter_page(book(), "Afterword", "back-matter").ok());
  ASSERT_TRUE(create_matter_page(book(), "Preface", "front-matter").ok());
  EXPECT_TRUE(std::filesystem::exists(book_dir() / "front-matter" / "preface.json"));
  EXPECT_THAT(spine(),
              ElementsAre("front-matter preface Preface", "chapter 01-chapter-one Chapter One",
                          "back-matter afterword Afterword"));
}

TEST_F(SpineEdits, MatterPageRefusesOtherTypesAfterReadingTheManifest) {
  // With the folder gone, a refused call that had already begun to create things would show by
  // bringing it back.
  std::filesystem::remove_all(book_dir() / "chapters");
  auto chapter = create_matter_page(book(), "X", "chapter");
  ASSERT_FALSE(chapter.ok());
  EXPECT_EQ(chapter.error(), "Invalid entry type: chapter");
  EXPECT_FALSE(std::filesystem::exists(book_dir() / "chapters"));

  // Both the folder and the type are wrong here; the manifest error wins because the manifest is
  // read before the type is checked.
  auto no_project = create_matter_page((home() / "nothing").string(), "X", "chapter");
  ASSERT_FALSE(no_project.ok());
  EXPECT_EQ(no_project.error(), "Failed to read project manifest: No such file or directory");
}

TEST_F(SpineEdits, DeleteRemovesTheEntriesOfItsKindAndTheOneFile) {
  write_file(book_dir() / "front-matter" / "notes.json", "\"front\"");
  write_file(book_dir() / "back-matter" / "notes.json", "\"back\"");
  // Two entries share one chapter file, and two pages of different kinds share the name "notes".
  set_spine({{T::FrontMatter, "notes", "Front Notes"},
             {T::Chapter, "01-chapter-one", "Chapter One"},
             {T::Chapter, "01-chapter-one", "Duplicate"},
             {T::BackMatter, "notes", "Back Notes"}});

  // One call drops both chapter entries along with the single file they name.
  ASSERT_TRUE(delete_chapter(book(), "01-chapter-one", T::Chapter).ok());
  EXPECT_THAT(spine(),
              ElementsAre("front-matter notes Front Notes", "back-matter notes Back Notes"));
  EXPECT_FALSE(std::filesystem::exists(book_dir() / "chapters" / "01-chapter-one.json"));

  // A front-matter and a back-matter page of the same name keep each other.
  ASSERT_TRUE(delete_chapter(book(), "notes", T::BackMatter).ok());
  EXPECT_THAT(spine(), ElementsAre("front-matter notes Front Notes"));
  EXPECT_EQ(read_file(book_dir() / "front-matter" / "notes.json"), "\"front\"");
  EXPECT_FALSE(std::filesystem::exists(book_dir() / "back-matter" / "notes.json"));
}

TEST_F(SpineEdits, DeleteOfNamesOutsideTheSpineOrOfMissingFilesSucceeds) {
  // A file that no spine entry names: the delete still removes it and stamps the manifest anew.
  write_file(book_dir() / "chapters" / "stray.json", "{}");
  age_manifest();
  ASSERT_TRUE(delete_chapter(book(), "stray", T::Chapter).ok());
  EXPECT_FALSE(std::filesystem::exists(book_dir() / "chapters" / "stray.json"));
  EXPECT_NE(stored_modified(), "2000-01-01T00:00:00+00:00");

  // The reverse case: the entry exists but its file is already gone, which counts as deleted, so
  // the entry goes as well.
  std::filesystem::remove(book_dir() / "chapters" / "01-chapter-one.json");
  ASSERT_TRUE(delete_chapter(book(), "01-chapter-one", T::Chapter).ok());
  EXPECT_THAT(spine(), ElementsAre("front-matter title-page Title Page"));
}

TEST_F(SpineEdits, DeleteNeverRemovesAFolder) {
  // An empty folder in place of the section file: even that is not removed.
  std::filesystem::remove(book_dir() / "chapters" / "01-chapter-one.json");
  // std::filesystem::remove would delete an empty folder without complaint, so the delete has to
  // tell a folder from a file itself.
  std::filesystem::create_directory(book_dir() / "chapters" / "01-chapter-one.json");
  auto deleted = delete_chapter(book(), "01-chapter-one", T::Chapter);
  ASSERT_FALSE(deleted.ok());
  EXPECT_EQ(deleted.error(), "Failed to delete file: Is a directory");
  EXPECT_TRUE(std::filesystem::is_directory(book_dir() / "chapters" / "01-chapter-one.json"));
  // Both entries remain: a failed file removal must not take the entry out of the spine.
  EXPECT_EQ(spine().size(), 2u);
}

TEST_F(SpineEdits, RenameChangesTheFirstMatchingTitleOnly) {
  // The call takes no type, so two entries with the file name "a" are told apart by spine order
  // alone.
  set_spine({{T::Chapter, "a", "One"}, {T::BackMatter, "a", "Two"}});
  ASSERT_TRUE(rename_spine_entry(book(), "a", "").ok());
  // An empty title is accepted, which is why the first string ends in a space.
  EXPECT_THAT(spine(), ElementsAre("chapter a ", "back-matter a Two"));

  age_manifest();
  auto missing = rename_spine_entry(book(), "zzz", "New");
  ASSERT_FALSE(missing.ok());
  EXPECT_EQ(missing.error(), "Entry 'zzz' not found in spine");
  EXPECT_EQ(stored_modified(), "2000-01-01T00:00:00+00:00");
}

TEST_F(SpineEdits, ReorderReplacesTheSpineAndKeepsTheFiles) {
  // The given list becomes the whole spine, and "ghost" is accepted although it has no section
  // file.
  ASSERT_TRUE(reorder_spine(book(), {{T::Chapter, "01-chapter-one", "Chapter One"},
                                     {T::Chapter, "ghost", "No File"},
                                     {T::FrontMatter, "title-page", "Title Page"}})
                  .ok());
  EXPECT_THAT(spine(), ElementsAre("chapter 01-chapter-one Chapter One", "chapter ghost No File",
                                   "front-matter title-page Title Page"));
  // An empty list is valid and clears the spine; the chapter file stays on disk, since reordering
  // deletes nothing.
  ASSERT_TRUE(reorder_spine(book(), {}).ok());
  EXPECT_TRUE(spine().empty());
  EXPECT_TRUE(std::filesystem::exists(book_dir() / "chapters" / "01-chapter-one.json"));
}

}  // namespace
}  // namespace korvi::project
