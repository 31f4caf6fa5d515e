// The notes store given folders that are no project or cannot be examined.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "base/json_value.hpp"
#include "notes/notes_store.hpp"
#include "support/temp_home.hpp"

namespace korvi::notes {
namespace {

namespace fs = std::filesystem;
using ::testing::IsEmpty;

template <class R>
std::string error_of(const R& result) {
  return result.ok() ? std::string("(succeeded)") : result.error();
}

class NotesFaults : public korvi::testing::TempHome {
 protected:
  SaveNoteArgs note_in(const fs::path& project) const {
    SaveNoteArgs args;
    args.project_path = project.string();
    args.title = "Ann";
    args.category = NoteCategory::Character;
    args.content = json::Value();
    return args;
  }
};

TEST_F(NotesFaults, NoNotesFolderOrFileIsMadeOutsideAProject) {
  const auto plain = home() / "plain";
  fs::create_directories(plain);
  const struct {
    const char* name;
    std::string error;
  } cases[] = {
      {"list_notes", error_of(list_notes(plain.string()))},
      {"save_note", error_of(save_note(note_in(plain)))},
      {"reorder_notes", error_of(reorder_notes(plain.string(), {"a"}))},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.error, "Failed to read project manifest: No such file or directory") << c.name;
  }
  EXPECT_THAT(names_in(plain), IsEmpty());
}

TEST_F(NotesFaults, AnEmptyProjectPathIsRefused) {
  const struct {
    const char* name;
    std::string error;
  } cases[] = {
      {"list_notes", error_of(list_notes(""))},
      {"get_note", error_of(get_note("", "a"))},
      {"save_note", error_of(save_note(note_in("")))},
      {"delete_note", error_of(delete_note("", "a"))},
      {"reorder_notes", error_of(reorder_notes("", {"a"}))},
  };
  for (const auto& c : cases) EXPECT_EQ(c.error, "Project path is empty") << c.name;
}

TEST_F(NotesFaults, ADeleteThatCannotExamineTheNoteFails) {
  // The notes folder is a loop of links: whether the note is there cannot be
  // told, so the delete must not report it gone.
  const auto book = home() / "book";
  write_file(book / "korvi.json", "{}");
  fs::create_directory_symlink("notes", book / "notes");
  EXPECT_EQ(error_of(delete_note(book.string(), "a")),
            "Failed to delete note: Too many levels of symbolic links");
  // Truly absent stays a success.
  fs::remove(book / "notes");
  EXPECT_TRUE(delete_note(book.string(), "a").ok());
}

}  // namespace
}  // namespace korvi::notes
