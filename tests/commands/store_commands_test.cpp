// The project store's commands through the table: values arrive as read,
// answers leave in their forms, and no argument fault touches the disk.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "base/json_text.hpp"
#include "commands/support/call.hpp"
#include "support/temp_home.hpp"

namespace korvi::commands {
namespace {

namespace fs = std::filesystem;
using testing::call;
using testing::error_text;

// Every file below `root` with its bytes.
std::map<std::string, std::string> snapshot(const fs::path& root) {
  // Keyed by full path and sorted, so two snapshots compare equal whatever order the directory
  // walk takes.
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    if (!entry.is_regular_file()) {
      // Folders get a marker in place of bytes, so that creating or removing an empty folder also
      // shows as a change.
      files[entry.path().string()] = "<folder>";
      continue;
    }
    // Binary mode keeps the bytes as they are. Only contents are compared: a file rewritten with
    // the same bytes looks unchanged.
    std::ifstream in(entry.path(), std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    files[entry.path().string()] = bytes.str();
  }
  return files;
}

// Adds the quotes and escapes that let a path or name be joined into the JSON text of a call.
std::string as_json_string(const std::string& s) {
  return json::json_to_compact_string(json::Value(s));
}

// Each test starts from one book made by the real create_project, whose spine holds title-page and
// 01-chapter-one.
class StoreCommands : public korvi::testing::TempHome {
 protected:
  void SetUp() override {
    auto created = call("create_project", R"({"title":"The Long Road","authorName":"Ann Author"})");
    ASSERT_TRUE(created.answer.ok) << created.answer.json;
    // The answer is the project folder as a JSON string; project_ keeps the plain path and p_ the
    // quoted form.
    project_ = testing::parse(created.answer.json).as_string();
    p_ = as_json_string(project_);
  }

  // The spine's files, in order, as open_project answers them.
  std::vector<std::string> spine_files() {
    // Every use opens the book again, so the list reflects what is stored and not what an earlier
    // answer said.
    auto opened = call("open_project", "{\"path\":" + p_ + "}");
    EXPECT_TRUE(opened.answer.ok) << opened.answer.json;
    std::vector<std::string> files;
    // Kept in a named variable because the loop below refers to an array inside it; a temporary
    // could be gone before the first step.
    json::Value manifest = testing::parse(opened.answer.json);
    for (const auto& e : manifest["spine"].as_array()) {
      files.push_back(e.find("file")->as_string());
    }
    return files;
  }

  std::string project_;
  std::string p_;  // the project folder as a JSON string
};

TEST_F(StoreCommands, NoArgumentFaultReachesTheDisk) {
  // Each call has one faulty argument and the others good: had the operation
  // run, it would have changed something under HOME.
  const std::vector<std::pair<std::string, std::string>> faulty = {
      {"create_project", R"({"title":"Other","authorName":7})"},
      {"save_chapter",
       "{\"projectPath\":" + p_ + R"(,"entryType":"chapter","fileName":"01-chapter-one"})"},
      {"create_chapter", "{\"projectPath\":" + p_ + R"(,"title":"Two","afterIndex":-1})"},
      {"create_chapter", "{\"projectPath\":" + p_ + R"(,"title":"Two","afterIndex":2.5})"},
      {"create_matter_page", "{\"projectPath\":" + p_ + R"(,"title":"Dedication","entryType":5})"},
      {"delete_chapter", "{\"projectPath\":" + p_ + R"(,"fileName":null,"entryType":"chapter"})"},
      {"rename_spine_entry", "{\"projectPath\":" + p_ + R"(,"fileName":"01-chapter-one"})"},
      {"reorder_spine",
       "{\"projectPath\":" + p_ + R"(,"spine":[{"type":"chapter","file":"01-chapter-one"}]})"},
      {"update_project_metadata", "{\"args\":{\"projectPath\":" + p_ + R"(,"title":3}})"},
      {"remove_cover_image", R"({"projectPath":1})"},
      {"save_note",
       "{\"args\":{\"projectPath\":" + p_ + R"(,"category":"character","content":null}})"},
      {"delete_note", "{\"projectPath\":" + p_ + R"(,"id":null})"},
      {"reorder_notes", "{\"projectPath\":" + p_ + R"(,"noteIds":[1]})"},
      {"save_snippet",
       R"({"title":"T","category":"prologue","description":"","content":null,"target":"chapter"})"},
      {"delete_snippet", R"({"id":3})"},
      {"insert_snippet_into_project",
       "{\"snippetId\":\"builtin-dedication\",\"projectPath\":" + p_ + R"(,"insertAt":2.5})"},
  };
  // Taken once for the whole list: every case must leave the state from before the first one.
  const auto before = snapshot(home());
  for (const auto& [name, args] : faulty) {
    SCOPED_TRACE(name + " " + args);
    auto outcome = call(name, args);
    // Only the start is compared, which tells an argument fault from an error of the operation.
    // The operation's own errors do not begin this way.
    EXPECT_EQ(error_text(outcome.answer).rfind("invalid args `", 0), 0u)
        << error_text(outcome.answer);
    // The refusal alone would not show that nothing was written before it, so the disk is compared
    // too.
    EXPECT_EQ(snapshot(home()), before);
  }
}

// The entry type must match exactly: empty text, other case, a plural, a leading space and a NUL
// are all unknown variants.
TEST_F(StoreCommands, DeleteChapterOfAnUnknownEntryTypeDeletesNothing) {
  // Each of these once deleted the chapter as if it had said "chapter".
  const std::string unknown[] = {R"("")",       R"("CHAPTER")", R"("chapters")",
                                 R"("\u0000")", R"("Chapter")", R"(" chapter")"};
  const auto before = snapshot(home());
  for (const std::string& type : unknown) {
    SCOPED_TRACE(type);
    auto outcome =
        call("delete_chapter", "{\"projectPath\":" + p_ +
                                   R"(,"fileName":"01-chapter-one","entryType":)" + type + "}");
    ASSERT_FALSE(outcome.answer.ok);
    EXPECT_EQ(error_text(outcome.answer),
              "invalid args `entryType` for command `delete_chapter`: unknown variant `" +
                  testing::parse(type).as_string() +
                  "`, expected one of `front-matter`, `chapter`, `back-matter`");
    EXPECT_EQ(snapshot(home()), before);
  }
  // The same call with the right type succeeds, which shows that the path and file name were good
  // and that the type alone caused the refusals.
  auto deleted =
      call("delete_chapter",
           "{\"projectPath\":" + p_ + R"(,"fileName":"01-chapter-one","entryType":"chapter"})");
  ASSERT_TRUE(deleted.answer.ok) << deleted.answer.json;
  // Only the chapter left the spine; the title page stays.
  EXPECT_EQ(spine_files(), std::vector<std::string>{"title-page"});
}

TEST_F(StoreCommands, TheNamesEmptyAndDotDotNameNoSectionNoteOrSnippet) {
  // Each once wrote, read or deleted the hidden file ".json" or "...json",
  // which no list shows.
  for (const std::string name : {"", ".."}) {
    // The JSON form goes into the arguments, while the plain name is needed for the expected
    // message.
    const std::string n = as_json_string(name);
    const std::string project = "\"projectPath\":" + p_;
    // The last field is the noun that the error uses for the name, as in "Invalid note id '..': it
    // is not a file name".
    const struct {
      const char* command;
      std::string args;
      const char* what;
    } cases[] = {
        {"save_chapter",
         "{" + project + R"(,"entryType":"chapter","content":{},"fileName":)" + n + "}",
         "file name"},
        {"load_chapter", "{" + project + R"(,"entryType":"chapter","fileName":)" + n + "}",
         "file name"},
        {"delete_chapter", "{" + project + R"(,"entryType":"chapter","fileName":)" + n + "}",
         "file name"},
        {"save_note",
         "{\"args\":{" + project + R"(,"title":"T","category":"character","content":{},"id":)" + n +
             "}}",
         "note id"},
        {"get_note", "{" + project + ",\"id\":" + n + "}", "note id"},
        {"delete_note", "{" + project + ",\"id\":" + n + "}", "note id"},
        {"reorder_notes", "{" + project + ",\"noteIds\":[" + n + "]}", "note id"},
        {"save_snippet",
         R"({"title":"T","category":"custom","description":"","content":{},"target":"chapter","id":)" +
             n + "}",
         "snippet id"},
        {"get_snippet", "{\"id\":" + n + "}", "snippet id"},
        {"delete_snippet", "{\"id\":" + n + "}", "snippet id"},
        {"insert_snippet_into_project", "{" + project + ",\"snippetId\":" + n + "}", "snippet id"},
    };
    // The snippet folder exists before, so that only the refused call could
    // make a change.
    ASSERT_TRUE(call("list_snippets", "{}").answer.ok);
    const auto before = snapshot(home());
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.command) + " " + c.args);
      auto outcome = call(c.command, c.args);
      // These names are valid strings, so the arguments read well and the refusal carries no
      // "invalid args" wrapper.
      EXPECT_EQ(error_text(outcome.answer),
                "Invalid " + std::string(c.what) + " '" + name + "': it is not a file name");
      EXPECT_EQ(snapshot(home()), before);
    }
  }
}

TEST_F(StoreCommands, OpeningABookNamesTheSectionsAnEarlierVersionLeftWithoutAName) {
  // An earlier version named a page titled "***" with the empty name (file
  // ".json"), which is refused now: opening the book gives it a name, so the
  // page opens, saves and exports again with its text.
  const fs::path book(project_);
  const std::string page = R"({"type":"doc","content":[{"type":"paragraph"}]})";
  // The stored manifest is edited rather than rebuilt, so everything but the added entry stays as
  // create_project wrote it.
  json::Value manifest = testing::parse(snapshot(home())[(book / "korvi.json").string()]);
  json::Value entry;
  entry["type"] = "back-matter";
  // The empty name together with the folder and the extension gives back-matter/.json, the file
  // written below.
  entry["file"] = "";
  entry["title"] = "***";
  // Added at the end, which is where the checks below look for it.
  manifest["spine"].push_back(entry);
  // The stream is a temporary and closes with the statement, so the manifest is on disk before
  // open_project reads it.
  std::ofstream(book / "korvi.json") << json::json_to_pretty_string(manifest);
  fs::create_directories(book / "back-matter");
  std::ofstream(book / "back-matter" / ".json") << page;

  auto opened = call("open_project", "{\"path\":" + p_ + "}");
  ASSERT_TRUE(opened.answer.ok) << opened.answer.json;
  // The answer of the opening that makes the repair already carries the new name.
  EXPECT_EQ(testing::parse(opened.answer.json)["spine"].as_array().back().find("file")->as_string(),
            "untitled");
  // Opens the book a second time: the name was stored and is not changed again.
  EXPECT_EQ(spine_files(), (std::vector<std::string>{"title-page", "01-chapter-one", "untitled"}));
  // The page now lives under its new name and no copy stays at the old one.
  EXPECT_FALSE(fs::exists(book / "back-matter" / ".json"));
  auto loaded = call("load_chapter", "{\"projectPath\":" + p_ +
                                         R"(,"entryType":"back-matter","fileName":"untitled"})");
  ASSERT_TRUE(loaded.answer.ok) << loaded.answer.json;
  // Both sides are in compact form, so only a change of content can make them differ.
  EXPECT_EQ(loaded.answer.json, json::json_to_compact_string(testing::parse(page)));
}

// The index names the entry after which the new chapter goes; absent and null both mean the end.
TEST_F(StoreCommands, OptionalIndexAbsentNullAndZero) {
  const std::vector<std::string> start = spine_files();
  ASSERT_EQ(start.size(), 2u);
  struct Case {
    const char* title;
    const char* index;  // JSON text after "afterIndex": or nullptr for absent
    std::size_t position;
  };
  // The cases build on each other, so their order matters. From two entries, Absent lands at 2 and
  // Null at 3. Front goes after entry 0 and lands at 1, which makes five entries. Beyond asks for
  // 99, past the end, and is appended at 5.
  const Case cases[] = {
      {"Absent", nullptr, 2},
      {"Null", "null", 3},
      {"Front", "0", 1},
      {"Beyond", "99", 5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.title);
    std::string args = "{\"projectPath\":" + p_ + ",\"title\":\"" + c.title + "\"";
    // A null pointer leaves the key out altogether, while the text "null" sends the key with a
    // null value.
    if (c.index) args += std::string(",\"afterIndex\":") + c.index;
    args += "}";
    auto created = call("create_chapter", args);
    ASSERT_TRUE(created.answer.ok) << created.answer.json;
    auto entry = testing::parse(created.answer.json);
    auto files = spine_files();
    // Guards the index on the next line.
    ASSERT_GT(files.size(), c.position);
    // The file name is taken from the answer, so the test does not depend on how names are made
    // from titles.
    EXPECT_EQ(files[c.position], entry["file"].as_string());
  }
}

TEST_F(StoreCommands, ValuesAndAnswersKeepTheirForms) {
  // Left without its closing brace on purpose: each call either adds a content key or just closes
  // it.
  const std::string section =
      "{\"projectPath\":" + p_ + R"(,"entryType":"chapter","fileName":"01-chapter-one")";
  // Content null is stored as null and comes back as null.
  auto saved = call("save_chapter", section + R"(,"content":null})");
  ASSERT_TRUE(saved.answer.ok) << saved.answer.json;
  EXPECT_EQ(saved.answer.json, "null");
  // Null is a value here, not a missing argument; leaving content out is a fault for save_chapter.
  EXPECT_EQ(call("load_chapter", section + "}").answer.json, "null");
  // A document comes back compact, keys in byte order.
  ASSERT_TRUE(
      call(
          "save_chapter",
          section +
              R"(,"content":{"type":"doc","content":[{"type":"paragraph","attrs":{"textAlign":"center"}}]}})")
          .answer.ok);
  // The keys were sent as type, content and come back as content, type; attrs likewise moves
  // before type.
  EXPECT_EQ(call("load_chapter", section + "}").answer.json,
            R"({"content":[{"attrs":{"textAlign":"center"},"type":"paragraph"}],"type":"doc"})");

  // A missing cover is null, not an object.
  auto cover = call("get_cover_image", "{\"projectPath\":" + p_ + "}");
  EXPECT_TRUE(cover.answer.ok);
  EXPECT_EQ(cover.answer.json, "null");

  // Keys a command does not read are ignored.
  auto listed = call("list_projects", R"({"projectPath":5,"unexpected":[1,2,3]})");
  ASSERT_TRUE(listed.answer.ok) << listed.answer.json;
  // The one project is the book from SetUp.
  EXPECT_EQ(testing::parse(listed.answer.json).as_array().size(), 1u);

  // An empty list is passed on as a list.
  EXPECT_EQ(call("reorder_notes", "{\"projectPath\":" + p_ + R"(,"noteIds":[]})").answer.json,
            "null");

  // Word counts as a record.
  EXPECT_EQ(
      call(
          "get_word_count",
          R"({"content":{"type":"doc","content":[{"type":"paragraph","content":[{"type":"text","text":"Hello world"}]}]}})")
          .answer.json,
      R"({"words":2,"characters":12,"paragraphs":1})");
}

TEST_F(StoreCommands, OperationErrorsPassThroughUnchanged) {
  // Nothing is created at this path, so the string is a good argument and the operation fails on
  // reading.
  const std::string missing = (home() / "no-such-project").string();
  auto opened = call("open_project", "{\"path\":" + as_json_string(missing) + "}");
  // Only the fixed start is compared; what follows it is left open.
  EXPECT_EQ(error_text(opened.answer).rfind("Failed to read project manifest: ", 0), 0u)
      << error_text(opened.answer);
  // save_chapter accepts the entry type as plain text and leaves the check to the operation, so
  // the error has no wrapper. delete_chapter refuses the same kind of value while reading its
  // arguments.
  auto entry =
      call("save_chapter",
           "{\"projectPath\":" + p_ + R"(,"entryType":"chapters","fileName":"x","content":null})");
  EXPECT_EQ(error_text(entry.answer), "Unknown entry type: chapters");
  auto builtin = call("delete_snippet", R"({"id":"builtin-dedication"})");
  // The id is well formed and reaches the operation, which refuses it by its own rule.
  EXPECT_EQ(error_text(builtin.answer), "Built-in snippets cannot be deleted.");
}

}  // namespace
}  // namespace korvi::commands
