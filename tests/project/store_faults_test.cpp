// Faults found by handing the store hostile folders and records: deletes that
// must not claim success, half-finished covers and projects, hand-edited
// spine entries, and values too long to echo.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "base/json_value.hpp"
#include "project/book_fixture.hpp"
#include "project/cover_image.hpp"
#include "project/name_checks.hpp"
#include "project/sections.hpp"
#include "support/file_size_limit.hpp"

namespace korvi::project {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::StartsWith;

template <class R>
std::string error_of(const R& result) {
  return result.ok() ? std::string("(succeeded)") : result.error();
}

class StoreFaults : public korvi::testing::BookTest {};

TEST_F(StoreFaults, ADeleteThatCannotExamineTheFileFailsAndKeepsTheSpine) {
  // A section folder that is a loop of links: the file cannot be looked at,
  // so nobody can say it is gone.
  fs::remove_all(book_dir() / "chapters");
  fs::create_directory_symlink("chapters", book_dir() / "chapters");
  auto deleted = delete_chapter(book(), "01-chapter-one", SpineEntryType::Chapter);
  ASSERT_FALSE(deleted.ok());
  EXPECT_EQ(deleted.error(), "Failed to delete file: Too many levels of symbolic links");
  EXPECT_EQ(spine().size(), 2u);
}

TEST_F(StoreFaults, AHandEditedSpineEntryCanBeDeletedAndMovedButNoFileIsTouched) {
  write_file(home() / "outside.json", "keep");
  set_spine({SpineEntry{SpineEntryType::Chapter, "../../outside", "Odd"},
             SpineEntry{SpineEntryType::Chapter, "01-chapter-one", "Chapter One"}});

  // Reordering with the odd entry in it works; a new odd entry is refused.
  ASSERT_TRUE(
      reorder_spine(book(), {SpineEntry{SpineEntryType::Chapter, "01-chapter-one", "Chapter One"},
                             SpineEntry{SpineEntryType::Chapter, "../../outside", "Odd"}})
          .ok());
  EXPECT_THAT(spine(),
              ElementsAre("chapter 01-chapter-one Chapter One", "chapter ../../outside Odd"));
  auto added = reorder_spine(book(), {SpineEntry{SpineEntryType::Chapter, "../elsewhere", "New"}});
  ASSERT_FALSE(added.ok());
  EXPECT_THAT(added.error(), StartsWith("Invalid file name '../elsewhere'"));

  // Deleting it takes the entry only.
  ASSERT_TRUE(delete_chapter(book(), "../../outside", SpineEntryType::Chapter).ok());
  EXPECT_THAT(spine(), ElementsAre("chapter 01-chapter-one Chapter One"));
  EXPECT_EQ(read_file(home() / "outside.json"), "keep");
  // A name that no entry has is still refused, as before.
  auto unknown = delete_chapter(book(), "../../outside", SpineEntryType::Chapter);
  ASSERT_FALSE(unknown.ok());
  EXPECT_THAT(unknown.error(), StartsWith("Invalid file name '../../outside'"));
  EXPECT_EQ(read_file(home() / "outside.json"), "keep");
}

class CoverFaults : public korvi::testing::BookTest {
 protected:
  fs::path assets() const { return book_dir() / "assets"; }
  // A new PNG cover: its signature, then `bytes`.
  std::string picture(const std::string& bytes) const {
    write_file(home() / "pictures" / "new.png", "\x89PNG\r\n\x1a\n" + bytes);
    return (home() / "pictures" / "new.png").string();
  }
};

TEST_F(CoverFaults, AnOldCoverThatCannotGoBringsBackTheOnesMovedBeforeIt) {
  // cover.jpg comes first in order and goes aside; cover.webp, a folder,
  // cannot be removed: the project must keep its jpg, not end with no cover.
  write_file(assets() / "cover.jpg", "old jpg");
  fs::create_directories(assets() / "cover.webp");
  auto set = set_cover_image(book(), picture("new png"));
  ASSERT_FALSE(set.ok());
  EXPECT_EQ(set.error(), "Failed to remove cover: Is a directory");
  EXPECT_THAT(names_in(assets()), ElementsAre("cover.jpg", "cover.webp", "images"));
  EXPECT_EQ(read_file(assets() / "cover.jpg"), "old jpg");
  auto shown = get_cover_image(book());
  ASSERT_TRUE(shown.ok() && shown->has_value());
  EXPECT_EQ((*shown)->data_url, image_data_url("image/jpeg", "old jpg"));
}

TEST_F(CoverFaults, ReplacingLeavesOnlyTheNewCoverAndNoTemporaryFile) {
  write_file(assets() / "cover.jpg", "old jpg");
  write_file(assets() / "cover.webp", "old webp");
  auto set = set_cover_image(book(), picture("new png"));
  ASSERT_TRUE(set.ok()) << set.error();
  EXPECT_THAT(names_in(assets()), ElementsAre("cover.png", "images"));
  EXPECT_EQ(read_file(assets() / "cover.png"), "\x89PNG\r\n\x1a\nnew png");
}

class CreationFaults : public korvi::testing::TempHome {};

TEST_F(CreationFaults, AFailedCreationLeavesNothingAndTheSameTitleWorksAfter) {
  const struct {
    const char* name;
    std::optional<fs::path> path;  // none: in the library
    fs::path project;
    fs::path left_alone;  // must hold nothing of the failed project
  } cases[] = {
      {"library", std::nullopt, fs::path(".korvi") / "projects" / "full-disk",
       fs::path(".korvi") / "projects"},
      {"deep path", fs::path("a") / "b" / "book", fs::path("a") / "b" / "book", fs::path()},
  };
  for (const auto& c : cases) {
    const auto path =
        c.path ? std::optional<std::string>((home() / *c.path).string()) : std::nullopt;
    const auto path_view = path ? std::optional<std::string_view>(*path) : std::nullopt;
    Result<std::string> cut = fail("");
    {
      // Every write past 300 bytes fails, as on a full disk.
      korvi::testing::FileSizeLimit limit(300);
      cut = create_project("Full Disk", "A", path_view);
    }
    ASSERT_FALSE(cut.ok()) << c.name;
    EXPECT_EQ(cut.error(), "Failed to write manifest: File too large") << c.name;
    EXPECT_FALSE(fs::exists(home() / c.project)) << c.name;
    if (c.left_alone.empty()) {
      EXPECT_FALSE(fs::exists(home() / "a")) << c.name << ": the parents made for it go too";
    } else {
      EXPECT_THAT(names_in(home() / c.left_alone), IsEmpty()) << c.name;
    }

    auto again = create_project("Full Disk", "A", path_view);
    ASSERT_TRUE(again.ok()) << c.name << ": " << again.error();
    EXPECT_TRUE(fs::exists(home() / c.project / "chapters" / "01-chapter-one.json")) << c.name;
    EXPECT_THAT(names_in(home() / c.project),
                ElementsAre("assets", "back-matter", "chapters", "exports", "front-matter",
                            "korvi.json", "notes", "themes"))
        << c.name;
  }
}

TEST_F(StoreFaults, LongValuesAreEchoedByTheirStartOnly) {
  const std::string title(2000, 'x');
  const std::string huge(50u << 20, 'y');  // 50 MB
  const struct {
    const char* name;
    std::string error;
    std::string starts;
  } cases[] = {
      {"entry type", error_of(load_chapter("/nowhere", huge, "a")), "Unknown entry type: yyy"},
      {"file name", error_of(check_section_file_name("a/" + huge)), "Invalid file name 'a/yyy"},
      {"not in spine", error_of(rename_spine_entry(book(), title, "t")), "Entry 'xxx"},
      {"matter type", error_of(create_matter_page(book(), "T", title)), "Invalid entry type: xxx"},
      {"no letters", error_of(create_project(std::string(2000, '!'), "A", std::nullopt)),
       "The title '!!!"},
      {"image format", error_of(set_cover_image(book(), "a." + huge)),
       "Unsupported image format '.yyy"},
  };
  for (const auto& c : cases) {
    EXPECT_THAT(c.error, StartsWith(c.starts)) << c.name;
    EXPECT_LT(c.error.size(), 300u) << c.name;
  }
}

}  // namespace
}  // namespace korvi::project
