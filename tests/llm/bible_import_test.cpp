// The story-bible import: the note each entry becomes, the duplicate rule,
// categories the notes do not know, and the errors.
#include <gtest/gtest.h>

#include "base/json_text.hpp"
#include "llm/bible_import.hpp"
#include "llm/llm_test_support.hpp"
#include "notes/notes_store.hpp"

namespace korvi::llm {
namespace {

using testing::read_file;
using testing::write_file;

// Runs the story-bible import against a project in a temporary folder and checks the files it
// leaves there. The import helper always targets the same project, and stored() reads the notes
// folder back as parsed JSON keyed by title, so a test can compare what was returned with what is
// on disk. Two tests also go through the notes module, since an imported note has to be one that
// module can open and list.
class BibleImport : public testing::LlmTest {
 protected:
  std::filesystem::path book() const { return root() / "book"; }
  std::filesystem::path notes() const { return book() / "notes"; }
  // The import refuses a folder without a manifest, so every test starts from a project with an
  // empty spine. The notes folder does not exist yet at this point; BadInputWritesNothing relies
  // on that.
  void SetUp() override { make_book({}); }

  Result<std::uint32_t> import(std::string_view entities) {
    return ai_import_bible_entries(book().string(), entities);
  }

  // Every note file's parsed value, by title.
  std::map<std::string, json::Value> stored() const {
    std::map<std::string, json::Value> out;
    // The directory iterator throws when the folder is missing, so call this only once an import
    // or write_file has created it.
    for (const auto& entry : std::filesystem::directory_iterator(notes())) {
      auto value = json::parse_json(read_file(entry.path()));
      // Files that are not JSON or have no string title are passed over, whatever their extension.
      // Two files with the same title collapse into one entry, so the size of the map is no count
      // of the notes; the tests use the import's own count for that.
      if (value.ok() && value->find_string("title")) out[*value->find_string("title")] = *value;
    }
    return out;
  }
};

TEST_F(BibleImport, AnEntryBecomesATaggedNoteThatTheNotesCanOpen) {
  // The entry mixes good and bad parts. A field with an empty or missing key is dropped, while
  // "Rank" keeps its key and gets an empty value because 3 is not a string. The aliases lose the
  // number 4 and become one extra field, "Mi, M.", after the others. chaptersMentioned leaves no
  // trace in the note.
  auto count = import(
      R"([{"title":"Mira","category":"character","description":"A pilot.",)"
      R"("fields":[{"key":"Age","value":"30"},{"key":"","value":"x"},{"value":"y"},{"key":"Rank","value":3}],)"
      R"("aliases":["Mi",4,"M."],"chaptersMentioned":["One"]}])");
  ASSERT_TRUE(count.ok()) << count.error();
  EXPECT_EQ(*count, 1u);
  // The empty braces become a default directory_iterator, which is the end of the range.
  auto files = std::vector<std::filesystem::path>(std::filesystem::directory_iterator(notes()), {});
  ASSERT_EQ(files.size(), 1u);
  const std::string text = read_file(files[0]);
  const json::Value note = json::parse_json(text).value();
  const std::string id = *note.find_string("id");
  EXPECT_EQ(files[0].filename().string(), id + ".json");
  const std::string created = *note.find_string("created");
  // Comparing the whole text pins the key order, the two-space indent and the missing final
  // newline. Only the id and the creation time vary between runs, so they are read from the note
  // and spliced in; using the creation time twice also proves that a new note has the same
  // modified time.
  EXPECT_EQ(text,
            "{\n  \"category\": \"character\",\n  \"color\": \"#6366f1\",\n  \"content\": {\n"
            "    \"content\": [\n      {\n        \"content\": [\n          {\n            "
            "\"text\": \"A pilot.\",\n"
            "            \"type\": \"text\"\n          }\n        ],\n        \"type\": "
            "\"paragraph\"\n      }\n"
            "    ],\n    \"type\": \"doc\"\n  },\n  \"created\": \"" +
                created +
                "\",\n  \"fields\": [\n"
                "    {\n      \"key\": \"Age\",\n      \"value\": \"30\"\n    },\n"
                "    {\n      \"key\": \"Rank\",\n      \"value\": \"\"\n    },\n"
                "    {\n      \"key\": \"Aliases\",\n      \"value\": \"Mi, M.\"\n    }\n  ],\n"
                "  \"id\": \"" +
                id + "\",\n  \"modified\": \"" + created +
                "\",\n  \"sortOrder\": 0,\n"
                "  \"tags\": [\n    \"ai-generated\"\n  ],\n  \"title\": \"Mira\"\n}");
  auto opened = notes::get_note(book().string(), id);
  ASSERT_TRUE(opened.ok()) << opened.error();
  EXPECT_EQ(opened->title, "Mira");
}

TEST_F(BibleImport, MissingPartsTakeTheirDefaults) {
  // An array element that is not an object still counts as an entry: the bare string gives a note
  // made of defaults alone, and its text is not used as the title.
  ASSERT_EQ(*import(R"(["just text",{"title":"Ring","aliases":[1,2]}])"), 2u);
  // The map is held in a local because the references taken from it below would dangle if they
  // pointed into the temporary.
  const auto notes_by_title = stored();
  const json::Value& untitled = notes_by_title.at("Untitled");
  EXPECT_EQ(*untitled.find_string("category"), "custom");
  // Without a description the document still holds one empty paragraph, not an empty content list.
  EXPECT_EQ(json::json_to_compact_string(*untitled.find("content")),
            R"({"content":[{"content":[],"type":"paragraph"}],"type":"doc"})");
  EXPECT_EQ(json::json_to_compact_string(*untitled.find("fields")), "[]");
  EXPECT_EQ(json::json_to_compact_string(*notes_by_title.at("Ring").find("fields")), "[]")
      << "aliases without a string give no field";
  EXPECT_EQ(notes_by_title.at("Ring").find("sortOrder")->as_u64(), 1u);
}

TEST_F(BibleImport, CategoriesTheNotesDoNotKnowBecomeCustom) {
  auto count = import(
      R"([{"title":"Crowd","category":"other"},{"title":"Mira","category":"Character"},)"
      R"({"title":"Inn","category":"location"},{"title":"Odd","category":7},{"title":"Blank","category":""}])");
  ASSERT_EQ(*count, 5u);
  const auto notes_by_title = stored();
  // The category match is exact, so "Character" with a capital is unknown. An unknown name is kept
  // in a "Category" field so that nothing is lost, but a number or an empty string has no name
  // worth keeping and adds no field.
  const std::pair<const char*, const char*> expected[] = {
      {"Crowd", R"(["custom",[{"key":"Category","value":"other"}]])"},
      {"Mira", R"(["custom",[{"key":"Category","value":"Character"}]])"},
      {"Inn", R"(["location",[]])"},
      {"Odd", R"(["custom",[]])"},
      {"Blank", R"(["custom",[]])"},
  };
  for (const auto& [title, shape] : expected) {
    SCOPED_TRACE(title);
    const json::Value& note = notes_by_title.at(title);
    // Putting the category and the fields in one array lets a single string state both
    // expectations.
    json::Value pair = json::Value::array();
    pair.push_back(*note.find("category"));
    pair.push_back(*note.find("fields"));
    EXPECT_EQ(json::json_to_compact_string(pair), shape);
  }
  // Every note the author is told of is one the story bible lists.
  auto listed = notes::list_notes(book().string());
  ASSERT_TRUE(listed.ok()) << listed.error();
  EXPECT_EQ(listed->size(), *count);
}

TEST_F(BibleImport, TitlesAlreadyInTheFolderAreSkipped) {
  // Two of these files hold titles that must block an import, and readme.txt must be ignored
  // without making the import fail.
  write_file(notes() / "hand.json", R"({"title":"Mira","category":"character"})");
  write_file(notes() / "readme.txt", "not json at all");
  write_file(notes() / "other.data", R"({"title":"Ring"})");
  auto count = import(
      R"([{"title":"Mira"},{"title":"mira"},{"title":"Ring"},{"title":"Tom"},{"title":"Tom"},{"title":" Tom"}])");
  ASSERT_TRUE(count.ok()) << count.error();
  EXPECT_EQ(*count, 3u)
      << "mira, Tom and \" Tom\"; any file of the folder counts, whatever its name";
  const auto notes_by_title = stored();
  // sortOrder numbers the notes written by this call, starting at 0 whatever the folder already
  // holds. Tom is the fourth entry of the list but the second one written, so it gets 1.
  EXPECT_EQ(notes_by_title.at("mira").find("sortOrder")->as_u64(), 0u);
  EXPECT_EQ(notes_by_title.at("Tom").find("sortOrder")->as_u64(), 1u);
  EXPECT_EQ(notes_by_title.at(" Tom").find("sortOrder")->as_u64(), 2u);
  // The same list again writes nothing.
  EXPECT_EQ(*import(R"([{"title":"mira"},{"title":"Tom"}])"), 0u);
}

TEST_F(BibleImport, BadInputWritesNothing) {
  auto not_json = import("[{");
  ASSERT_FALSE(not_json.ok());
  EXPECT_TRUE(not_json.error().starts_with("Invalid entities JSON: ")) << not_json.error();
  auto object = import(R"({"title":"Mira"})");
  ASSERT_FALSE(object.ok());
  EXPECT_EQ(object.error(), "Expected a JSON array of entities");
  // This has to come before the import of "[]" below, which creates the folder even though it has
  // no entry to write.
  EXPECT_FALSE(std::filesystem::exists(notes()));

  EXPECT_EQ(*import("[]"), 0u);
  EXPECT_TRUE(std::filesystem::is_directory(notes()));

  // The list itself is valid here, so the error can only come from the project, and the path must
  // not be created as a side effect.
  auto nowhere = ai_import_bible_entries((root() / "nowhere").string(), "[]");
  ASSERT_FALSE(nowhere.ok());
  EXPECT_TRUE(nowhere.error().starts_with("Failed to read project manifest: ")) << nowhere.error();
  EXPECT_FALSE(std::filesystem::exists(root() / "nowhere"));

  // A plain file that occupies the name "notes" makes creating the folder fail even for an empty
  // list.
  const auto other = make_book({}, "other");
  write_file(other / "notes", "a file where the folder should be");
  auto blocked = ai_import_bible_entries(other.string(), "[]");
  ASSERT_FALSE(blocked.ok());
  EXPECT_TRUE(blocked.error().starts_with("Failed to create notes dir: ")) << blocked.error();
}

}  // namespace
}  // namespace korvi::llm
