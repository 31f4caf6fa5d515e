/*
 * Checks the listing of the project library: which folders count as projects, what each entry
 * carries and in what order they come. Most tests write small manifests by hand to control the
 * modified time, then compare titles in the listed order. The last test uses the real create and
 * save operations, partly from a second process, to show that the listing writes nothing and reads
 * the current state each time.
 */
#include "project/library.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "base/json_value.hpp"
#include "project/project_creation.hpp"
#include "project/sections.hpp"
#include "support/temp_home.hpp"

namespace korvi::project {
namespace {

using ::testing::ElementsAre;

class Library : public korvi::testing::TempHome {
 protected:
  // A manifest whose `modified` is given, with `chapters` chapter entries
  // among two front- and one back-matter entry.
  void add_project(const std::string& folder, const std::string& title, const std::string& modified,
                   int chapters = 1) {
    // Starting with two front-matter entries lets every chapter below begin with a comma, and
    // keeps the JSON valid even with zero chapters. Title and time are pasted in unescaped, so
    // they must not contain quotes or backslashes.
    std::string spine =
        R"({"type":"front-matter","file":"a","title":"A"},{"type":"front-matter","file":"b","title":"B"})";
    for (int i = 0; i < chapters; ++i) spine += R"(,{"type":"chapter","file":"c","title":"C"})";
    spine += R"(,{"type":"back-matter","file":"z","title":"Z"})";
    write_file(library() / folder / "korvi.json",
               R"({"version":"1.0","title":")" + title +
                   R"(","author":{"name":"Ann","bio":"not shown"},"spine":[)" + spine +
                   R"(],"created":"c","modified":")" + modified + "\"}");
  }

  // A failed listing records a test failure and gives an empty list, so the caller's comparison
  // can still run.
  std::vector<std::string> titles() {
    auto listed = list_projects();
    EXPECT_TRUE(listed.ok());
    std::vector<std::string> out;
    if (listed.ok()) {
      for (const auto& e : listed.value()) out.push_back(e.title);
    }
    return out;
  }
};

TEST_F(Library, AMissingLibraryIsCreatedAndEmpty) {
  auto listed = list_projects();
  ASSERT_TRUE(listed.ok()) << listed.error();
  EXPECT_TRUE(listed->empty());
  EXPECT_TRUE(std::filesystem::is_directory(library()));
  // The second call finds the folder already there, which must be as good as creating it.
  EXPECT_TRUE(list_projects()->empty());
}

TEST_F(Library, AnEmptyHomeMeansTheCurrentFolder) {
  const auto old_cwd = std::filesystem::current_path();
  std::filesystem::current_path(home());
  ::setenv("HOME", "", 1);
  auto listed = list_projects();
  // Put back before the first ASSERT, which would leave the test at once and keep the whole
  // process in the temporary folder.
  std::filesystem::current_path(old_cwd);
  ASSERT_TRUE(listed.ok()) << listed.error();
  EXPECT_TRUE(std::filesystem::is_directory(home() / ".korvi" / "projects"));
}

TEST_F(Library, EntriesCarryTheManifestsFacts) {
  add_project("three", "Three Chapters", "2025-01-01T00:00:00+00:00", 3);
  auto listed = list_projects();
  ASSERT_TRUE(listed.ok());
  ASSERT_EQ(listed->size(), 1u);
  const ProjectListEntry& entry = listed->front();
  EXPECT_EQ(entry.path, (library() / "three").string());
  EXPECT_EQ(entry.title, "Three Chapters");
  EXPECT_EQ(entry.author, "Ann");
  EXPECT_EQ(entry.word_count, 0u);
  // The spine has six entries, two front, three chapters and one back, and only the chapters
  // count.
  EXPECT_EQ(entry.chapter_count, 3u);
  EXPECT_EQ(entry.modified, "2025-01-01T00:00:00+00:00");
  EXPECT_FALSE(entry.has_cover);
}

TEST_F(Library, EntriesThatAreNoProjectsAreLeftOutSilently) {
  add_project("good", "Good", "2025-01-01T00:00:00+00:00");
  write_file(library() / "plain-file", "x");
  std::filesystem::create_directories(library() / "empty-folder");
  write_file(library() / "bad-json" / "korvi.json", "{not json");
  write_file(library() / "no-title" / "korvi.json",
             R"({"version":"1.0","author":{"name":"A"},"spine":[],"created":"c","modified":"m"})");
  // The byte C3 opens a two-byte UTF-8 sequence, but 28 is no valid second byte.
  write_file(library() / "not-utf8" / "korvi.json", "\xc3\x28");
  // Here the manifest's name exists but is a folder, so a check for existence alone would let it
  // through.
  std::filesystem::create_directories(library() / "manifest-is-folder" / "korvi.json");
  EXPECT_THAT(titles(), ElementsAre("Good"));
}

TEST_F(Library, NewestFirstComparedAsTextAndStable) {
  add_project("a", "March 1", "2025-03-01T10:00:00+00:00");
  add_project("b", "March 2", "2025-03-02T08:00:00+00:00");
  add_project("c", "Feb 28", "2025-02-28T23:59:59.5+00:00");
  add_project("d", "Never", "");
  // As text a prefix sorts before the longer string, so newest first puts "2025-03-01" after
  // "2025-03-01T10:00:00+00:00". By the same rule the empty time comes last.
  add_project("e", "Prefix", "2025-03-01");
  EXPECT_THAT(titles(), ElementsAre("March 2", "March 1", "Prefix", "Feb 28", "Never"));
}

TEST_F(Library, EqualTimesKeepTheFolderListingsOrder) {
  for (const char* name : {"p1", "p2", "p3", "p4"})
    add_project(name, name, "2025-01-01T00:00:00+00:00");
  std::vector<std::string> listing_order;
  // The order of a folder's entries is not specified, so the expected order is taken from the
  // folder itself and not from the names or the order of creation.
  for (const auto& entry : std::filesystem::directory_iterator(library())) {
    listing_order.push_back(entry.path().filename().string());
  }
  EXPECT_EQ(titles(), listing_order);
}

TEST_F(Library, ALargeLibraryListsEveryBookInOrder) {
  // Enough folders to be read by several threads; every third holds no project.
  std::vector<std::string> expected;
  for (int i = 0; i < 1200; ++i) {
    const std::string name = "book-" + std::to_string(i);
    // This holds for 400 of the 1200 folders, which leaves 800 books, and the newest one makes
    // 801.
    if (i % 3 == 2) {
      write_file(library() / name / "notes.txt", "not a project");
      continue;
    }
    add_project(name, name, "2025-01-01T00:00:00+00:00");
  }
  add_project("newest", "Newest", "2026-01-01T00:00:00+00:00");
  // Its later time puts it first wherever the folder listing has it; the other books share one
  // time and keep the listing's order.
  expected.push_back("Newest");
  for (const auto& entry : std::filesystem::directory_iterator(library())) {
    const std::string name = entry.path().filename().string();
    // The name is tested first because "newest" cut at 5 leaves "t", for which stoi would throw.
    // For "book-17" the cut leaves "17", and 17 % 3 is 2, so that folder is not expected.
    if (name != "newest" && std::stoi(name.substr(5)) % 3 != 2) expected.push_back(name);
  }
  EXPECT_EQ(titles(), expected);
}

TEST_F(Library, EveryCoverEndingCounts) {
  for (const char* ending : {"jpg", "jpeg", "png", "webp"}) {
    const std::string folder = std::string("with-") + ending;
    add_project(folder, folder, "m");
    write_file(library() / folder / "assets" / (std::string("cover.") + ending), "img");
  }
  add_project("without", "without", "m");
  // A file named cover with an unsupported ending must not set has_cover.
  write_file(library() / "without" / "assets" / "cover.gif", "img");
  auto listed = list_projects();
  ASSERT_TRUE(listed.ok());
  ASSERT_EQ(listed->size(), 5u);
  for (const auto& entry : listed.value()) {
    EXPECT_EQ(entry.has_cover, entry.title != "without") << entry.title;
  }
}

TEST_F(Library, ALibraryThatIsAFileCannotBeRead) {
  // The path exists, so the failure comes from reading it as a folder. In the next test the parent
  // is the file, and the failure comes earlier, at creation.
  write_file(library(), "not a folder");
  auto listed = list_projects();
  ASSERT_FALSE(listed.ok());
  EXPECT_EQ(listed.error(), "Failed to read library directory: Not a directory");
}

TEST_F(Library, ALibraryThatCannotBeCreatedFails) {
  write_file(home() / ".korvi", "a file where the data folder should be");
  auto listed = list_projects();
  ASSERT_FALSE(listed.ok());
  EXPECT_EQ(listed.error(), "Failed to create library directory: Not a directory");
}

// A file's identity and last change, to see that the listing touched nothing.
std::string fingerprint(const std::filesystem::path& folder) {
  std::string all;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
    struct stat info {};
    ::lstat(entry.path().c_str(), &info);
    // A file swapped for a new one changes its inode number, one written in place changes its
    // time, and one added or removed changes the list of paths. The time goes down to nanoseconds
    // so that a quick rewrite is seen too.
    all += entry.path().string() + " " + std::to_string(info.st_ino) + " " +
           std::to_string(info.st_mtim.tv_sec) + "." + std::to_string(info.st_mtim.tv_nsec) + "\n";
  }
  return all;
}

TEST_F(Library, TheListingWritesNothingAndAlwaysShowsTheLibraryAsItIsNow) {
  auto older = create_project("Older", "Ann", std::nullopt);
  auto newer = create_project("Newer", "Ann", std::nullopt);
  ASSERT_TRUE(older.ok() && newer.ok());
  // Saving a chapter after both books exist makes Older the more recently modified one, so it is
  // expected first although it was created first.
  ASSERT_TRUE(save_chapter(older.value(), "chapter", "01-chapter-one", json::Value("text")).ok());
  const std::string before = fingerprint(library());
  EXPECT_THAT(titles(), ElementsAre("Older", "Newer"));
  EXPECT_EQ(fingerprint(library()), before);

  // Another program changes the library: the next listing shows it.
  const pid_t child = ::fork();
  // The child reports through its exit status alone, since a failed expectation in its copy of the
  // test would not reach the parent. It leaves with _exit so that it neither runs on into the rest
  // of the test nor performs the parent's exit handlers.
  if (child == 0) {
    const bool saved =
        save_chapter(newer.value(), "chapter", "01-chapter-one", json::Value("later")).ok() &&
        create_project("Third", "Ann", std::nullopt).ok();
    ::_exit(saved ? 0 : 1);
  }
  int status = -1;
  // Waiting here makes sure the child's changes are finished before the next listing.
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  // The child saved Newer and then created Third, so Third is now the latest and Older has moved
  // from first to last.
  EXPECT_THAT(titles(), ElementsAre("Third", "Newer", "Older"));
}

}  // namespace
}  // namespace korvi::project
