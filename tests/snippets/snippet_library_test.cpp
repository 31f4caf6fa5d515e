/*
 * Runs the snippet library against real files under a temporary home, then inserts snippets into a
 * book project. Tests plant JSON files by hand or create snippets with save_snippet, then compare
 * what listing, reading, saving, deleting and inserting return with what is left on disk. The
 * first fixture works in the .korvi/snippets folder; the second adds a book whose spine starts
 * with a title page and one chapter. Error texts are compared as well, so a change of wording in
 * the library shows up here.
 */
#include "snippets/snippet_library.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "base/json_text.hpp"
#include "project/book_fixture.hpp"
#include "snippets/builtin_snippets.hpp"
#include "support/temp_home.hpp"

namespace korvi::snippets {
namespace {

using ::testing::ElementsAre;
using ::testing::StartsWith;

// Joins the text without escaping, so id and title must not contain quotes or backslashes. The
// times are fixed and one day apart, which keeps planted files the same from run to run.
std::string snippet_text(const std::string& id, const std::string& title, bool built_in = false) {
  return R"({"id":")" + id + R"(","title":")" + title +
         R"(","category":"custom","description":"d","content":{"type":"doc"},"target":"back-matter",)"
         R"("created":"2020-01-01T00:00:00+00:00","modified":"2020-01-02T00:00:00+00:00","builtIn":)" +
         (built_in ? "true" : "false") + "}";
}

class SnippetLibrary : public korvi::testing::TempHome {
 protected:
  std::filesystem::path folder() const { return home() / ".korvi" / "snippets"; }

  // Skips the first eight entries, which are the built-ins, and returns the titles of the rest in
  // listing order. It uses EXPECT rather than ASSERT because a function that returns a value
  // cannot hold a fatal assertion; a failed listing therefore gives an empty vector.
  std::vector<std::string> user_titles() {
    auto listed = list_snippets();
    EXPECT_TRUE(listed.ok());
    std::vector<std::string> titles;
    if (!listed.ok()) return titles;
    EXPECT_GE(listed->size(), 8u);
    // With five user snippets the listing has 13 entries and this takes indexes 8 to 12.
    for (std::size_t i = 8; i < listed->size(); ++i) titles.push_back((*listed)[i].title);
    return titles;
  }
};

TEST_F(SnippetLibrary, ListingCreatesTheFolderAndStartsWithTheBuiltIns) {
  auto listed = list_snippets();
  ASSERT_TRUE(listed.ok()) << listed.error();
  // Nothing in the test made the folder, so the listing itself must have.
  EXPECT_TRUE(std::filesystem::is_directory(folder()));
  ASSERT_EQ(listed->size(), 8u);
  EXPECT_EQ(listed->front().id, "builtin-copyright");
  EXPECT_EQ(listed->back().id, "builtin-foreword");
  for (const auto& s : listed.value()) EXPECT_TRUE(s.built_in) << s.id;
  // The summary leaves out content and created. Comparing the raw text also fixes the order of the
  // fields.
  EXPECT_EQ(
      snippet_summaries_to_json({listed->front()}),
      R"([{"id":"builtin-copyright","title":"Copyright Page","category":"copyright","description":)"
      R"("Standard copyright notice with publisher info and ISBN placeholder.","target":"front-matter",)"
      R"("modified":"2025-01-01T00:00:00Z","builtIn":true}])");
}

// Nine files are planted and five come back: a wrong extension, an upper-case extension,
// unparsable JSON and a bare ".json" are each passed over without making the listing fail.
TEST_F(SnippetLibrary, UserSnippetsFollowByTitleBytesAndOnlyValidJsonFilesCount) {
  write_file(folder() / "1.json", snippet_text("1", "beta"));
  // Claims to be built in; the loop at the end checks that the listing overrides the claim.
  write_file(folder() / "2.json", snippet_text("2", "Alpha", true));
  write_file(folder() / "3.json", snippet_text("3", "alpha"));
  write_file(folder() / "4.json", snippet_text("4", "Zebra"));
  write_file(folder() / "notes.txt", snippet_text("5", "txt"));
  write_file(folder() / "a.JSON", snippet_text("6", "upper"));
  write_file(folder() / "broken.json", "{");
  write_file(folder() / ".json", snippet_text("7", "dot"));
  // Sharing an id with a built-in does not hide a user file from the listing, it appears beside
  // the built-in.
  write_file(folder() / "builtin-copyright.json", snippet_text("builtin-copyright", "Shadow"));
  // Bytes are compared, not letters: "Z" is 90 and "a" is 97, so "Zebra" comes before "alpha".
  EXPECT_THAT(user_titles(), ElementsAre("Alpha", "Shadow", "Zebra", "alpha", "beta"));
  auto listed = list_snippets();
  ASSERT_TRUE(listed.ok());
  for (std::size_t i = 8; i < listed->size(); ++i) EXPECT_FALSE((*listed)[i].built_in);
}

TEST_F(SnippetLibrary, GetPrefersBuiltInsAndReportsFileErrors) {
  // The same shadowing file that a listing shows is out of reach by id, because the built-in is
  // found first.
  write_file(folder() / "builtin-copyright.json", snippet_text("builtin-copyright", "Shadow"));
  auto builtin = get_snippet("builtin-copyright");
  ASSERT_TRUE(builtin.ok());
  EXPECT_EQ(builtin->title, "Copyright Page");
  EXPECT_TRUE(builtin->built_in);

  // The file name decides which snippet is read, and the id inside it may differ. Unlike the
  // listing, a single read also hands back the stored builtIn flag unchanged.
  write_file(folder() / "odd.json", snippet_text("other-id", "Odd", true));
  auto odd = get_snippet("odd");
  ASSERT_TRUE(odd.ok());
  EXPECT_EQ(odd->id, "other-id");  // as stored
  EXPECT_TRUE(odd->built_in);

  auto missing = get_snippet("missing");
  ASSERT_FALSE(missing.ok());
  EXPECT_EQ(missing.error(), "Failed to read snippet: No such file or directory");
  write_file(folder() / "broken.json", "[");
  auto broken = get_snippet("broken");
  ASSERT_FALSE(broken.ok());
  EXPECT_THAT(broken.error(), StartsWith("Failed to parse snippet: "));
}

TEST_F(SnippetLibrary, SaveKeepsCreatedAndWritesTheFileForm) {
  const json::Value content =
      *json::parse_json(R"({"type":"doc","content":[{"type":"paragraph"}]})");
  // No id means a new snippet, for which the library makes the id.
  auto made = save_snippet(std::nullopt, "Mine", SnippetCategory::Publisher, "desc", content,
                           SpineEntryType::FrontMatter);
  ASSERT_TRUE(made.ok()) << made.error();
  EXPECT_EQ(made->id.size(), 36u);
  EXPECT_EQ(made->created, made->modified);
  EXPECT_FALSE(made->built_in);
  // The file is named after the id and holds exactly the pretty form of the returned snippet, byte
  // for byte.
  EXPECT_EQ(read_file(folder() / (made->id + ".json")), to_pretty_json(made.value()));

  // Moves the clock on between the two saves; without the pause both could get the same modified
  // time and the EXPECT_GT below would fail.
  std::this_thread::sleep_for(std::chrono::milliseconds(2));
  // Saving under an existing id replaces title, category, content and target, but must carry
  // created over from the stored file.
  auto again = save_snippet(made->id, "Mine 2", SnippetCategory::Custom, "", json::Value(),
                            SpineEntryType::Chapter);
  ASSERT_TRUE(again.ok());
  EXPECT_EQ(again->created, made->created);
  EXPECT_GT(again->modified, made->modified);
  auto stored = get_snippet(made->id);
  ASSERT_TRUE(stored.ok());
  EXPECT_EQ(stored->title, "Mine 2");
  // A default json::Value has to survive the trip through the file as well.
  EXPECT_EQ(stored->content, json::Value());
}

TEST_F(SnippetLibrary, BuiltInIdsCannotBeSavedOrDeleted) {
  auto saved = save_snippet("builtin-foreword", "X", SnippetCategory::Custom, "", json::Value(),
                            SpineEntryType::Chapter);
  ASSERT_FALSE(saved.ok());
  EXPECT_EQ(saved.error(), "Built-in snippets cannot be modified.");
  auto deleted = delete_snippet("builtin-foreword");
  ASSERT_FALSE(deleted.ok());
  EXPECT_EQ(deleted.error(), "Built-in snippets cannot be deleted.");
  // The refusal must come before any write, or a shadowing file would be left behind.
  EXPECT_FALSE(std::filesystem::exists(folder() / "builtin-foreword.json"));
}

TEST_F(SnippetLibrary, DeleteRemovesTheFileAndAMissingOneIsFine) {
  // Deleting is about the end state: a file that was not there counts as deleted.
  EXPECT_TRUE(delete_snippet("nothing").ok());
  write_file(folder() / "mine.json", snippet_text("mine", "Mine"));
  ASSERT_TRUE(delete_snippet("mine").ok());
  EXPECT_FALSE(std::filesystem::exists(folder() / "mine.json"));
}

TEST_F(SnippetLibrary, ADeleteThatCannotExamineTheFileFails) {
  // The library folder is a loop of links: whether the snippet is there
  // cannot be told, so the delete must not report it gone.
  std::filesystem::create_directories(folder().parent_path());
  // The target is relative, so it is looked up beside the link and leads back to the link itself.
  // Any path through it then fails with the system's error for link loops, which differs from "no
  // such file" and must not be treated like it.
  std::filesystem::create_directory_symlink("snippets", folder());
  auto deleted = delete_snippet("mine");
  ASSERT_FALSE(deleted.ok());
  EXPECT_EQ(deleted.error(), "Failed to delete snippet: Too many levels of symbolic links");
}

TEST_F(SnippetLibrary, IdsThatLeaveTheFolderAreRefused) {
  // Sits one level above the snippet folder, just where "../victim" with ".json" added would lead.
  write_file(home() / ".korvi" / "victim.json", snippet_text("victim", "Victim"));
  const std::string before = read_file(home() / ".korvi" / "victim.json");
  // The ids cover the slash, the backslash and the colon; all three operations must refuse each of
  // them.
  for (const char* id : {"a/b", "a\\b", "C:x", "../victim"}) {
    auto got = get_snippet(id);
    ASSERT_FALSE(got.ok()) << id;
    EXPECT_EQ(got.error(), "Invalid snippet id '" + std::string(id) +
                               "': it must not contain '/', '\\', ':' or a NUL character");
    EXPECT_FALSE(save_snippet(std::string_view(id), "T", SnippetCategory::Custom, "", json::Value(),
                              SpineEntryType::Chapter)
                     .ok());
    EXPECT_FALSE(delete_snippet(id).ok());
  }
  // Unchanged bytes show that neither the save nor the delete reached the file outside the folder.
  EXPECT_EQ(read_file(home() / ".korvi" / "victim.json"), before);
}

class InsertSnippet : public korvi::testing::BookTest {
 protected:
  // Stores a user snippet with recognisable content and returns its new id. If the save fails, the
  // test is marked as failed but goes on with an empty id.
  std::string user_snippet(const std::string& title, SpineEntryType target) {
    auto made = save_snippet(std::nullopt, title, SnippetCategory::Custom, "",
                             json::Value(std::string("content of ") + title), target);
    EXPECT_TRUE(made.ok());
    return made.ok() ? made->id : std::string();
  }
};

TEST_F(InsertSnippet, ABuiltInTitlePageGoesBehindTheFrontMatterUnderAFreeName) {
  auto entry = insert_snippet_into_project("builtin-title-page", book(), std::nullopt);
  ASSERT_TRUE(entry.ok()) << entry.error();
  // The book already has a title-page file, so the name taken from the title gets the first free
  // suffix, which starts at 2. The title in the spine stays without it.
  EXPECT_EQ(entry->file, "title-page-2");
  EXPECT_THAT(spine(), ElementsAre("front-matter title-page Title Page",
                                   "front-matter title-page-2 Title Page",
                                   "chapter 01-chapter-one Chapter One"));
  auto builtin = find_builtin_snippet("builtin-title-page");
  // The section file holds just the snippet's content, without its title, category or times.
  EXPECT_EQ(read_file(book_dir() / "front-matter" / "title-page-2.json"),
            json::json_to_pretty_string(builtin->content));
}

TEST_F(InsertSnippet, PlacesByInsertAtOrByKind) {
  // Without a position, back matter goes to the end of the spine.
  ASSERT_TRUE(insert_snippet_into_project("builtin-about-author", book(), std::nullopt).ok());
  EXPECT_THAT(spine(), ElementsAre("front-matter title-page Title Page",
                                   "chapter 01-chapter-one Chapter One",
                                   "back-matter about-the-author About the Author"));
  // The position names the entry to insert behind: 0 puts the dedication at index 1, after the
  // title page.
  ASSERT_TRUE(insert_snippet_into_project("builtin-dedication", book(), 0).ok());
  // The spine now has four entries, indexes 0 to 3, so 4 is out of range. The snippet is then
  // placed by its kind, behind the last chapter and before the back matter, at index 3.
  ASSERT_TRUE(
      insert_snippet_into_project(user_snippet("Interlude", SpineEntryType::Chapter), book(), 4)
          .ok());
  EXPECT_THAT(
      spine(),
      ElementsAre("front-matter title-page Title Page", "front-matter dedication Dedication",
                  "chapter 01-chapter-one Chapter One", "chapter interlude Interlude",
                  "back-matter about-the-author About the Author"));
}

TEST_F(InsertSnippet, FrontMatterIntoABookWithoutFrontMatterGoesFirst) {
  set_spine({{SpineEntryType::Chapter, "01-chapter-one", "Chapter One"},
             {SpineEntryType::BackMatter, "end", "End"}});
  // With the folder gone as well, the insert has to manage without an existing front-matter
  // folder.
  std::filesystem::remove_all(book_dir() / "front-matter");
  ASSERT_TRUE(insert_snippet_into_project("builtin-epigraph", book(), std::nullopt).ok());
  EXPECT_THAT(spine(), ElementsAre("front-matter epigraph Epigraph",
                                   "chapter 01-chapter-one Chapter One", "back-matter end End"));
}

TEST_F(InsertSnippet, ATitleWithoutLettersGivesUntitledThenUntitledTwo) {
  // An empty name (the file ".json") could not be loaded or saved again.
  const std::string id = user_snippet("!!!", SpineEntryType::BackMatter);
  auto first = insert_snippet_into_project(id, book(), std::nullopt);
  auto second = insert_snippet_into_project(id, book(), std::nullopt);
  ASSERT_TRUE(first.ok() && second.ok());
  EXPECT_EQ(first->file, "untitled");
  EXPECT_EQ(second->file, "untitled-2");
  // In byte order "-" (45) comes before "." (46), so the numbered file is first.
  EXPECT_THAT(names_in(book_dir() / "back-matter"),
              ElementsAre("untitled-2.json", "untitled.json"));
}

TEST_F(InsertSnippet, AFolderWithoutManifestGetsNothing) {
  const auto not_a_project = home() / "not-a-project";
  std::filesystem::create_directories(not_a_project);
  auto entry =
      insert_snippet_into_project("builtin-foreword", not_a_project.string(), std::nullopt);
  ASSERT_FALSE(entry.ok());
  EXPECT_EQ(entry.error(), "Failed to read manifest: No such file or directory");
  // A missing manifest is noticed before any section folder or file is made.
  EXPECT_TRUE(names_in(not_a_project).empty());

  auto missing =
      insert_snippet_into_project("builtin-foreword", (home() / "nowhere").string(), std::nullopt);
  ASSERT_FALSE(missing.ok());
  // A project path that does not exist must not be created along the way.
  EXPECT_FALSE(std::filesystem::exists(home() / "nowhere"));
}

TEST_F(InsertSnippet, ABrokenManifestKeepsTheWrittenSectionAndIsLeftAlone) {
  // The file is valid JSON but has a number where the manifest needs another type, so reading
  // succeeds and parsing fails.
  write_file(book_dir() / "korvi.json", "{\"version\": 1}");
  auto entry = insert_snippet_into_project("builtin-foreword", book(), std::nullopt);
  ASSERT_FALSE(entry.ok());
  EXPECT_THAT(entry.error(), StartsWith("Failed to parse manifest: invalid type: integer `1`"));
  EXPECT_EQ(read_file(book_dir() / "korvi.json"), "{\"version\": 1}");
  // The section is written before the manifest is parsed, so it stays when parsing fails. A
  // manifest that is missing altogether stops the insert earlier.
  EXPECT_TRUE(std::filesystem::exists(book_dir() / "front-matter" / "foreword.json"));
}

TEST_F(InsertSnippet, AnUnknownSnippetStopsBeforeAnythingIsMade) {
  auto entry = insert_snippet_into_project("no-such-snippet", book(), std::nullopt);
  ASSERT_FALSE(entry.ok());
  EXPECT_EQ(entry.error(), "Failed to read snippet: No such file or directory");
  // The two entries are those the book started with.
  EXPECT_EQ(spine().size(), 2u);
}

}  // namespace
}  // namespace korvi::snippets

namespace korvi::snippets {
namespace {

// A snippet file planted as a link would show any file of the user's as a snippet.
TEST_F(SnippetLibrary, ASnippetFileThatIsALinkIsNotFollowed) {
  // The link's target is a well-formed snippet, so the refusal can come only from the link and not
  // from a parse error.
  korvi::testing::write_file(home() / "secret.json", snippet_text("s1", "Secret"));
  std::filesystem::create_directories(folder());
  std::filesystem::create_symlink(home() / "secret.json", folder() / "s1.json");
  auto snippet = get_snippet("s1");
  ASSERT_FALSE(snippet.ok());
  EXPECT_EQ(snippet.error(),
            "Failed to read snippet: the file is a symbolic link, which is not followed");
}

}  // namespace
}  // namespace korvi::snippets
