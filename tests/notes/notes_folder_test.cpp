// The notes folder's rules, shared by the store, the story-bible text and the
// story-bible import.
#include "notes/notes_folder.hpp"

#include <gtest/gtest.h>

#include "support/results.hpp"
#include "support/temp_home.hpp"

namespace korvi::notes {
namespace {

namespace fs = std::filesystem;
using korvi::testing::error_of;

// Calls the folder helpers directly on real files under a temporary home, without the store above
// them and without a project manifest. Some helpers take the book's path and find its notes folder
// themselves, others take the notes folder, so the fixture offers both. The tests go from a
// missing folder, through one blocked by a plain file, to a note written and read back.
class NotesFolder : public korvi::testing::TempHome {
 protected:
  std::string book() const { return (home() / "book").string(); }
  fs::path notes_dir() const { return home() / "book" / "notes"; }

  static std::vector<std::string> names(const std::vector<fs::path>& files) {
    std::vector<std::string> out;
    for (const fs::path& f : files) out.push_back(f.filename().string());
    return out;
  }
};

TEST_F(NotesFolder, NoteFilesAreTheDotJsonEntriesSortedByName) {
  // A missing folder is a success with an empty list, not an error.
  auto none = list_note_files_by_name(book());
  ASSERT_TRUE(none.ok()) << none.error();
  EXPECT_TRUE(none->empty()) << "no notes folder is no note";

  // Only two of the six names qualify: the ending has to be exactly ".json", in lower case and at
  // the very end.
  for (const char* name : {"b.json", "a.json", "c.JSON", "d.json.bak", ".korvi-Ab12Cd", "e.txt"}) {
    write_file(notes_dir() / name, "{}");
  }
  auto sorted = list_note_files_by_name(book());
  ASSERT_TRUE(sorted.ok()) << sorted.error();
  EXPECT_EQ(names(*sorted), (std::vector<std::string>{"a.json", "b.json"}));
  // Every entry, whatever its name, for the import's look-up by title.
  EXPECT_EQ(notes_folder_entries(notes_dir()).size(), 6u);
  EXPECT_TRUE(notes_folder_entries(home() / "missing").empty());
}

TEST_F(NotesFolder, ANotesEntryThatIsNoFolderIsAnError) {
  // A plain file now holds the folder's name, so both listing and creating must fail rather than
  // treat it as empty or replace it.
  write_file(notes_dir(), "not a folder");
  EXPECT_EQ(error_of(list_note_files_by_name(book())), "Not a directory");
  EXPECT_EQ(error_of(make_notes_folder(book())), "Not a directory");
}

TEST_F(NotesFolder, ANoteIsWrittenWholeAndReadBackAsJson) {
  const auto made = make_notes_folder(book());
  ASSERT_TRUE(made.ok()) << made.error();
  EXPECT_EQ(*made, notes_dir());
  // The helper takes the id without its ending and adds ".json" itself.
  ASSERT_TRUE(write_note_file(notes_dir(), "n1", R"({"title":"Mara"})").ok());
  EXPECT_EQ(read_file(notes_dir() / "n1.json"), R"({"title":"Mara"})");
  const auto note = read_note_json(note_file_path(notes_dir(), "n1"));
  ASSERT_TRUE(note.has_value());
  EXPECT_EQ(*note->find_string("title"), "Mara");

  // Unparsable and absent notes both come back as no value, so a caller cannot tell them apart by
  // the result.
  write_file(notes_dir() / "broken.json", "{broken");
  EXPECT_FALSE(read_note_json(notes_dir() / "broken.json").has_value());
  EXPECT_FALSE(read_note_json(notes_dir() / "absent.json").has_value());
}

}  // namespace
}  // namespace korvi::notes
