/*
 * Runs list, get, save, delete and reorder against real files under a temporary home, where each
 * note is a file named after its id. Most tests plant notes as text with fixed times from 2020, so
 * that a later read shows whether created was kept and modified renewed. The file name decides
 * which note get, save, delete and reorder act on, while the list shows the id stored inside. The
 * fixture places a manifest in the book folder before each test, because listing, saving and
 * reordering refuse a folder without one.
 */
#include "notes/notes_store.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "base/json_text.hpp"
#include "support/temp_home.hpp"

namespace korvi::notes {
namespace {

using ::testing::ElementsAre;
using ::testing::StartsWith;

class NotesStore : public korvi::testing::TempHome {
 protected:
  // The notes live in a project: the folder holds a manifest.
  void SetUp() override {
    // This override replaces the base set-up, so it has to be called, and before the next line
    // writes under home().
    TempHome::SetUp();
    write_file(home() / "book" / "korvi.json", "{}");
  }
  std::string book() const { return (home() / "book").string(); }
  std::filesystem::path notes_dir() const { return home() / "book" / "notes"; }

  // Builds a stored note by joining strings without escaping, so the arguments must not contain
  // quotes or backslashes. color and tags are left out on purpose of their defaults, which the
  // list test shows as "" and [].
  static std::string note_text(const std::string& id, const std::string& title, int sort_order,
                               const std::string& category = "character") {
    return R"({"id":")" + id + R"(","title":")" + title + R"(","category":")" + category +
           R"(","sortOrder":)" + std::to_string(sort_order) +
           R"(,"content":{"type":"doc"},"created":"2020-01-01T00:00:00+00:00","modified":"2020-01-02T00:00:00+00:00"})";
  }

  // No id asks for a new note, while an id names the file to write, whether or not it exists.
  Result<Note> save(std::optional<std::string> id, const std::string& title) {
    SaveNoteArgs args;
    args.project_path = book();
    args.id = std::move(id);
    args.title = title;
    args.category = NoteCategory::Location;
    args.content = json::Value("body");
    return save_note(args);
  }

  std::vector<std::string> listed_ids() {
    auto listed = list_notes(book());
    // Not a fatal assertion: those return without a value and cannot be used in a function that
    // returns a vector. After a failure the list is empty.
    EXPECT_TRUE(listed.ok()) << listed.error();
    std::vector<std::string> ids;
    if (listed.ok()) {
      for (const auto& n : listed.value()) ids.push_back(n.id);
    }
    return ids;
  }
};

TEST_F(NotesStore, ListingCreatesTheFolderAndTakesOnlyValidJsonNotes) {
  auto empty = list_notes(book());
  ASSERT_TRUE(empty.ok()) << empty.error();
  EXPECT_TRUE(empty->empty());
  EXPECT_TRUE(std::filesystem::is_directory(notes_dir()));

  // Each file but a.json and old.json breaks one rule: an ending in capitals, another ending, a
  // further suffix, an unknown category, a name that is only ".json", and a folder named like a
  // note. They are skipped silently, and one bad file does not fail the listing.
  write_file(notes_dir() / "a.json", note_text("a", "A", 0));
  write_file(notes_dir() / "b.JSON", note_text("b", "B", 0));
  write_file(notes_dir() / "c.txt", note_text("c", "C", 0));
  write_file(notes_dir() / "d.json.bak", note_text("d", "D", 0));
  write_file(notes_dir() / "e.json", note_text("e", "E", 0, "villain"));
  write_file(notes_dir() / ".json", note_text("dot", "Dot", 0));
  write_file(notes_dir() / "old.json", note_text("new", "Renamed", 5));
  std::filesystem::create_directories(notes_dir() / "f.json");
  EXPECT_THAT(listed_ids(), ElementsAre("a", "new"));

  // The list reported "new", the id inside old.json, but get looks for a file new.json and finds
  // none.
  auto by_content_id = get_note(book(), "new");
  ASSERT_FALSE(by_content_id.ok());
  EXPECT_THAT(by_content_id.error(), StartsWith("Failed to read note: No such file or directory"));
}

TEST_F(NotesStore, ListOrderIsSortOrderThenTitleBytes) {
  // Five notes share sort order 0, so their titles decide. Bytes put capitals before small
  // letters, so "Zebra" precedes "apple", and a prefix comes first, so "Ann" precedes "Anna". The
  // -1 sorts before all of them.
  const struct {
    const char* id;
    const char* title;
    int sort_order;
  } notes[] = {{"n1", "apple", 0}, {"n2", "Zebra", 0}, {"n3", "Anna", 0},  {"n4", "Ann", 0},
               {"n5", "Apple", 0}, {"n6", "last", 2},  {"n7", "first", -1}};
  for (const auto& n : notes)
    write_file(notes_dir() / (std::string(n.id) + ".json"), note_text(n.id, n.title, n.sort_order));
  auto listed = list_notes(book());
  ASSERT_TRUE(listed.ok());
  std::vector<std::string> titles;
  for (const auto& n : listed.value()) titles.push_back(n.title);
  EXPECT_THAT(titles, ElementsAre("first", "Ann", "Anna", "Apple", "Zebra", "apple", "last"));
  EXPECT_EQ(
      note_list_to_json({listed->front()}),
      R"([{"id":"n7","title":"first","category":"character","color":"","tags":[],"sortOrder":-1,"modified":"2020-01-02T00:00:00+00:00"}])");
}

TEST_F(NotesStore, SaveMakesNewNotesAndKeepsCreatedOnResave) {
  auto first = save(std::nullopt, "First");
  auto second = save(std::nullopt, "Second");
  ASSERT_TRUE(first.ok()) << first.error();
  ASSERT_TRUE(second.ok());
  EXPECT_NE(first->id, second->id);
  EXPECT_EQ(first->id.size(), 36u);
  // A new note takes one time for both fields.
  EXPECT_EQ(first->created, first->modified);
  EXPECT_EQ(first->color, "");
  EXPECT_EQ(first->sort_order, 0);

  // The planted note has sort order 7 and old times. Saving over it without a sort order shows
  // which parts survive: created is taken from the file, everything else from the arguments.
  write_file(notes_dir() / "kept.json", note_text("kept", "Old", 7));
  SaveNoteArgs args;
  args.project_path = book();
  args.id = "kept";
  args.title = "New";
  args.category = NoteCategory::Item;
  args.content = json::Value(nullptr);
  auto resaved = save_note(args);
  ASSERT_TRUE(resaved.ok());
  EXPECT_EQ(resaved->created, "2020-01-01T00:00:00+00:00");
  EXPECT_NE(resaved->modified, "2020-01-02T00:00:00+00:00");
  EXPECT_EQ(resaved->sort_order, 0);  // absent arguments reset, not kept
  auto stored = get_note(book(), "kept");
  ASSERT_TRUE(stored.ok());
  // The note returned, the note read back and the bytes on disk must agree, so a caller can use
  // the returned note without reading it again.
  EXPECT_EQ(to_pretty_json(stored.value()), to_pretty_json(resaved.value()));
  EXPECT_EQ(read_file(notes_dir() / "kept.json"), to_pretty_json(resaved.value()));
}

TEST_F(NotesStore, SaveOverAnInvalidFileStartsAFreshCreated) {
  // created normally comes from the existing file. This one cannot be parsed, so the save treats
  // the note as new and overwrites it instead of failing.
  write_file(notes_dir() / "bad.json", "{broken");
  auto saved = save("bad", "Fixed");
  ASSERT_TRUE(saved.ok());
  EXPECT_EQ(saved->created, saved->modified);
}

TEST_F(NotesStore, AnEmptyIdIsRefusedAndWritesNoHiddenNote) {
  // Saved as ".json", such a note never showed in the list.
  auto saved = save(std::string(), "Nameless");
  // An id that is present but empty is not the same as no id, which would have made a new one.
  ASSERT_FALSE(saved.ok());
  EXPECT_EQ(saved.error(), "Invalid note id '': it is not a file name");
  EXPECT_FALSE(std::filesystem::exists(notes_dir() / ".json"));
  EXPECT_TRUE(listed_ids().empty());
}

TEST_F(NotesStore, GetAndDeleteErrors) {
  write_file(notes_dir() / "broken.json", "[1,]");
  auto broken = get_note(book(), "broken");
  ASSERT_FALSE(broken.ok());
  EXPECT_THAT(broken.error(), StartsWith("Failed to parse note: "));

  // Deleting from a folder that does not exist succeeds, since the note is absent already, and
  // must not create the folder on the way.
  EXPECT_TRUE(delete_note((home() / "elsewhere").string(), "nothing").ok());
  EXPECT_FALSE(std::filesystem::exists(home() / "elsewhere"));

  ASSERT_TRUE(save("gone", "Gone").ok());
  ASSERT_TRUE(delete_note(book(), "gone").ok());
  EXPECT_FALSE(std::filesystem::exists(notes_dir() / "gone.json"));

  // A folder with a note's name is left in place and reported; delete removes files only.
  std::filesystem::create_directories(notes_dir() / "folder.json");
  auto folder = delete_note(book(), "folder");
  ASSERT_FALSE(folder.ok());
  EXPECT_EQ(folder.error(), "Failed to delete note: Is a directory");
}

TEST_F(NotesStore, ReorderGivesPositionsAndOneModifiedTime) {
  write_file(notes_dir() / "a.json", note_text("a", "A", 9));
  write_file(notes_dir() / "b.json", note_text("b", "B", 9));
  write_file(notes_dir() / "c.json", note_text("c", "C", 9));
  // Positions count every id given, found or not: b gets 0, the missing one uses up 1, and a gets
  // 2. No file is made for the missing id, and c, which is not in the list, keeps its 9.
  ASSERT_TRUE(reorder_notes(book(), {"b", "missing", "a"}).ok());
  auto a = get_note(book(), "a");
  auto b = get_note(book(), "b");
  auto c = get_note(book(), "c");
  ASSERT_TRUE(a.ok() && b.ok() && c.ok());
  EXPECT_EQ(b->sort_order, 0);
  EXPECT_EQ(a->sort_order, 2);
  EXPECT_EQ(c->sort_order, 9);
  // One time is taken for the whole reorder, so the notes it rewrites carry equal modified values.
  EXPECT_EQ(a->modified, b->modified);
  EXPECT_NE(a->modified, "2020-01-02T00:00:00+00:00");
  EXPECT_EQ(a->created, "2020-01-01T00:00:00+00:00");
  EXPECT_FALSE(std::filesystem::exists(notes_dir() / "missing.json"));
}

TEST_F(NotesStore, ReorderStopsAtTheFirstBrokenNote) {
  write_file(notes_dir() / "a.json", note_text("a", "A", 9));
  write_file(notes_dir() / "broken.json", "{\"id\":");
  const std::string c_before = note_text("c", "C", 9);
  write_file(notes_dir() / "c.json", c_before);
  // Notes are rewritten one by one in the given order, with no rollback: a already has position 0
  // when the broken note stops the run, and c is never reached. The message names the id that
  // failed.
  auto reordered = reorder_notes(book(), {"a", "broken", "c"});
  ASSERT_FALSE(reordered.ok());
  EXPECT_THAT(reordered.error(), StartsWith("Failed to parse note broken: "));
  EXPECT_EQ(get_note(book(), "a")->sort_order, 0);
  EXPECT_EQ(read_file(notes_dir() / "c.json"), c_before);
}

TEST_F(NotesStore, IdsThatLeaveTheNotesFolderAreRefusedBeforeAnythingIsTouched) {
  // A readable note just outside the notes folder: if "../victim" were resolved as a path, get
  // would succeed and the other calls could change this file.
  write_file(home() / "book" / "victim.json", note_text("victim", "Victim", 3));
  write_file(notes_dir() / "a.json", note_text("a", "A", 9));
  const std::string before = read_file(home() / "book" / "victim.json");
  // The backslash and colon forms are refused on every platform, not only where they act as path
  // separators.
  for (const char* id : {"../victim", "..\\victim", "C:victim", "/victim"}) {
    auto got = get_note(book(), id);
    ASSERT_FALSE(got.ok()) << id;
    EXPECT_EQ(got.error(), "Invalid note id '" + std::string(id) +
                               "': it must not contain '/', '\\', ':' or a NUL character");
    EXPECT_FALSE(save(std::string(id), "Evil").ok()) << id;
    EXPECT_FALSE(delete_note(book(), id).ok()) << id;
    // The good id comes first on purpose of the order: all ids are checked before any note is
    // rewritten, so a must keep its 9. A note that fails to parse is found only during the
    // rewriting.
    EXPECT_FALSE(reorder_notes(book(), {"a", id}).ok()) << id;
  }
  EXPECT_EQ(read_file(home() / "book" / "victim.json"), before);
  EXPECT_EQ(get_note(book(), "a")->sort_order, 9);  // not rewritten by the refused reorder
  // The refused saves left neither a note nor a temporary file behind.
  EXPECT_THAT(names_in(notes_dir()), ElementsAre("a.json"));
}

}  // namespace
}  // namespace korvi::notes

namespace korvi::notes {
namespace {

// A note file planted as a link would show any file of the user's as a note.
TEST_F(NotesStore, ANoteFileThatIsALinkIsNotFollowed) {
  // The link's target is a well-formed note with the matching id, so the link is the only reason
  // left for get to refuse it.
  korvi::testing::write_file(home() / "secret.json", note_text("n1", "Secret", 0));
  // Creating a link does not create its parent folders, so the notes folder has to exist first.
  std::filesystem::create_directories(notes_dir());
  std::filesystem::create_symlink(home() / "secret.json", notes_dir() / "n1.json");
  auto note = get_note(book(), "n1");
  ASSERT_FALSE(note.ok());
  EXPECT_EQ(note.error(),
            "Failed to read note: the file is a symbolic link, which is not followed");
}

}  // namespace
}  // namespace korvi::notes
