// Arguments made to break out of the store: U+0000 in anything that becomes a
// path, and values too long to echo whole.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "base/json_text.hpp"
#include "commands/support/call.hpp"
#include "support/temp_home.hpp"

namespace korvi::commands {
namespace {

namespace fs = std::filesystem;
using testing::call;
using ::testing::EndsWith;
using testing::error_text;
using ::testing::StartsWith;

// Gives the text as a JSON string with its quotes and escapes, ready to stand as a value in
// hand-written arguments. Where a test must add something inside the string, it writes the quotes
// itself.
std::string js(const std::string& s) { return json::json_to_compact_string(json::Value(s)); }

// Every entry below `root`, with the bytes of each file.
std::map<std::string, std::string> tree(const fs::path& root) {
  std::map<std::string, std::string> entries;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    // Anything that is not a regular file gets this mark, so the map holds folders as well.
    // Comparing two such maps shows files and folders that were added, removed or changed.
    std::string bytes = "<folder>";
    if (entry.is_regular_file()) {
      std::ifstream in(entry.path(), std::ios::binary);
      bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    entries[entry.path().string()] = bytes;
  }
  return entries;
}

class HostileArguments : public korvi::testing::TempHome {
 protected:
  // Runs before each test and creates the project through the command itself, so every test starts
  // with a real book on disk.
  void SetUp() override {
    auto created = call("create_project", R"({"title":"Book","authorName":"Ann"})");
    ASSERT_TRUE(created.answer.ok) << created.answer.json;
    // The answer is a JSON string, so it is parsed to get the bare path without quotes and
    // escapes.
    project_ = testing::parse(created.answer.json).as_string();
    // The stream is a temporary and closes at the end of the statement, so the file is complete
    // before a test looks at it.
    std::ofstream(home() / "secret") << "the password file";
  }
  std::string project_;
};

TEST_F(HostileArguments, ANulInAnyPathValuedArgumentIsRefusedBeforeTheOperation) {
  const std::string home_path = home().string();
  const std::string p = js(project_);
  // The literal holds the six characters of the escape, not a NUL byte. The NUL appears only when
  // the arguments are parsed, and the string concatenations below cannot be cut short by it.
  const std::string cut = "\\u0000";  // U+0000 as the page would send it
  // The key column names the argument the error must blame, which is the outermost one. A NUL in a
  // field of the save_note record is reported as "args", and one in the second list item as
  // "noteIds".
  const struct {
    const char* command;
    const char* key;
    std::string args;
  } cases[] = {
      // Cut at the NUL, this copied the secret into the project as its cover.
      {"set_cover_image", "sourcePath",
       "{\"projectPath\":" + p + ",\"sourcePath\":\"" + home_path + "/secret" + cut + ".png\"}"},
      // Cut at the NUL, this wrote a chapter to $HOME/victim.
      {"save_chapter", "projectPath",
       "{\"projectPath\":\"" + home_path + "/victim" + cut +
           "\",\"entryType\":\"chapter\",\"fileName\":\"a\",\"content\":1}"},
      {"create_project", "path",
       "{\"title\":\"T\",\"authorName\":\"A\",\"path\":\"" + home_path + "/new" + cut + "x\"}"},
      {"open_project", "path", "{\"path\":\"" + project_ + cut + "\"}"},
      {"load_chapter", "fileName",
       "{\"projectPath\":" + p + ",\"entryType\":\"chapter\",\"fileName\":\"01-chapter-one" + cut +
           "\"}"},
      {"delete_chapter", "fileName",
       "{\"projectPath\":" + p + ",\"fileName\":\"01-chapter-one" + cut +
           "x\",\"entryType\":\"chapter\"}"},
      {"list_notes", "projectPath", "{\"projectPath\":\"" + project_ + cut + "/x\"}"},
      {"save_note", "args",
       "{\"args\":{\"projectPath\":" + p + ",\"id\":\"a" + cut +
           "\",\"title\":\"T\",\"category\":\"character\",\"content\":null}}"},
      {"save_note", "args",
       "{\"args\":{\"projectPath\":\"" + project_ + cut +
           "x\",\"title\":\"T\",\"category\":\"character\",\"content\":null}}"},
      {"delete_note", "id", "{\"projectPath\":" + p + ",\"id\":\"a" + cut + "\"}"},
      {"reorder_notes", "noteIds",
       "{\"projectPath\":" + p + ",\"noteIds\":[\"a\",\"b" + cut + "\"]}"},
      {"update_project_metadata", "args",
       "{\"args\":{\"projectPath\":\"" + project_ + cut + "x\",\"title\":\"T\"}}"},
      {"get_snippet", "id", "{\"id\":\"a" + cut + "\"}"},
      {"insert_snippet_into_project", "snippetId",
       "{\"snippetId\":\"a" + cut + "\",\"projectPath\":" + p + "}"},
      {"show_in_folder", "path", "{\"path\":\"" + home_path + "/secret" + cut + "x\"}"},
      {"export_epub", "outputPath",
       "{\"projectPath\":" + p + ",\"outputPath\":\"" + home_path + "/out" + cut + ".epub\"}"},
      {"ai_manuscript_stats", "projectPath", "{\"projectPath\":\"" + project_ + cut + "\"}"},
  };
  // Taken once, after the project and the secret exist. A refused command may change nothing, so
  // the same snapshot holds for every case.
  const auto before = tree(home());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.command + std::string(" ") + c.args);
    auto outcome = call(c.command, c.args);
    ASSERT_FALSE(outcome.answer.ok) << outcome.answer.json;
    EXPECT_THAT(error_text(outcome.answer), StartsWith(std::string("invalid args `") + c.key +
                                                       "` for command `" + c.command + "`: "));
    EXPECT_THAT(error_text(outcome.answer),
                EndsWith("holds the character U+0000, which no path or file name can contain"));
    // Compared after each case and not once at the end, so a stray write is pinned to the command
    // that made it.
    EXPECT_EQ(tree(home()), before);
  }
  EXPECT_FALSE(fs::exists(home() / "victim"));
}

TEST_F(HostileArguments, OtherTextsMayHoldNul) {
  // A title is no path: its NUL becomes a "-" in the file name.
  auto made =
      call("create_chapter", "{\"projectPath\":" + js(project_) + ",\"title\":\"a\\u0000b\"}");
  ASSERT_TRUE(made.answer.ok) << made.answer.json;
  // The number 02 follows the chapter 01-chapter-one that a new project starts with, and "a", NUL,
  // "b" becomes "a-b".
  EXPECT_EQ(testing::parse(made.answer.json)["file"].as_string(), "02-a-b");
}

TEST_F(HostileArguments, HugeValuesAreEchoedByTheirStartOnly) {
  // 5 shifted left by 20 is 5,242,880 bytes, far more than the 1000 that an error text may reach
  // below.
  const std::string huge(5u << 20, 'z');  // 5 MB
  const std::string p = js(project_);
  // Each case sends the huge value by a different route into an error: as the command's name, an
  // enumeration value, a value of the wrong type, an entry type and a path. The escaped bytes E2
  // 80 A6 are the ellipsis in UTF-8, which marks where the echo was cut.
  const struct {
    const char* name;
    std::string command;
    std::string args;
    std::string starts;
    std::string ends;
  } cases[] = {
      {"unknown command", huge, "{}", "Command zzz", "\xE2\x80\xA6 not found"},
      {"unknown variant", "save_snippet",
       "{\"title\":\"T\",\"category\":\"" + huge +
           "\",\"description\":\"\",\"content\":null,\"target\":\"chapter\"}",
       "invalid args `category` for command `save_snippet`: unknown variant `zzz",
       "`foreword`, `custom`"},
      {"wrong type", "create_chapter",
       "{\"projectPath\":" + p + ",\"title\":\"T\",\"afterIndex\":\"" + huge + "\"}",
       "invalid args `afterIndex` for command `create_chapter`: invalid type: string \"zzz", ""},
      {"entry type", "load_chapter",
       "{\"projectPath\":" + p + ",\"entryType\":\"" + huge + "\",\"fileName\":\"a\"}",
       "Unknown entry type: zzz", "\xE2\x80\xA6"},
      {"file not found", "show_in_folder", "{\"path\":\"/" + huge + "\"}", "File not found: /zzz",
       "\xE2\x80\xA6"},
  };
  for (const auto& c : cases) {
    auto outcome = call(c.command, c.args);
    ASSERT_FALSE(outcome.answer.ok) << c.name;
    const std::string text = error_text(outcome.answer);
    // The limit is on the whole message in bytes, fixed wording included, so it holds however the
    // echo itself is cut.
    EXPECT_LT(text.size(), 1000u) << c.name;
    EXPECT_THAT(text, StartsWith(c.starts)) << c.name;
    EXPECT_THAT(text, EndsWith(c.ends)) << c.name;
  }
}

TEST_F(HostileArguments, OpeningAProjectClearsWhatInterruptedSavesLeft) {
  const fs::path book(project_);
  // Stale entries must be gone after the open. The two that go are files named ".korvi-" plus six
  // characters; ".korvi-d4e5f" has only five and stays, as does the longer ".korvi-backup.json".
  // The files are spread over the project's folders to show that more than the top one is swept.
  const struct {
    fs::path path;
    bool stale;
  } entries[] = {
      {book / ".korvi-a1b2c3", true},
      {book / "chapters" / ".korvi-d4e5f6", true},
      // Hidden files of other forms are the author's (or a cover set aside
      // by an interrupted call, which may be the only copy left).
      {book / "notes" / ".ann.json.4242-7.tmp", false},
      {book / "assets" / ".korvi-aside-4242-cover.png", false},
      {book / ".korvi-backup.json", false},
      {book / "chapters" / ".korvi-d4e5f", false},
      {book / "front-matter" / "keep.json", false},
      {book / "back-matter" / ".hidden-note", false},
  };
  for (const auto& e : entries) std::ofstream(e.path) << "x";
  // "folder" also has six letters, so the length of the name alone must not be enough to have it
  // removed.
  fs::create_directories(book / "chapters" / ".korvi-folder");  // no temporary of ours
  auto opened = call("open_project", "{\"path\":" + js(project_) + "}");
  ASSERT_TRUE(opened.answer.ok) << opened.answer.json;
  // Existence must be the exact opposite of stale, so one check covers both what is removed and
  // what is kept.
  for (const auto& e : entries) EXPECT_EQ(fs::exists(e.path), !e.stale) << e.path;
  EXPECT_TRUE(fs::is_directory(book / "chapters" / ".korvi-folder"));
}

TEST_F(HostileArguments, AnErrorAboutBytesThatAreNoUtf8IsStillValidJson) {
  // Found by the command-layer fuzz target: the name is echoed in the error.
  auto outcome = call("get_w\x9Brd_count", "{}");
  ASSERT_FALSE(outcome.answer.ok);
  // Parsing the raw answer is the point of the test: a stray byte copied into it would leave text
  // that is not valid UTF-8.
  auto parsed = json::parse_json(outcome.answer.json);
  ASSERT_TRUE(parsed.ok()) << parsed.error();
  // A lone 9B cannot begin a UTF-8 character, so it is replaced by U+FFFD, written EF BF BD, and
  // the text around it is kept. The hex escapes end by themselves before the "r", which is no hex
  // digit.
  EXPECT_EQ(parsed->as_string(), "Command get_w\xEF\xBF\xBDrd_count not found");
}

}  // namespace
}  // namespace korvi::commands
