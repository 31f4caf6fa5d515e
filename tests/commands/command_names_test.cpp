// The table's names: all 54, matched byte for byte; anything else is answered
// "Command {} not found" with the name exactly as sent.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "commands/command_table.hpp"
#include "commands/support/call.hpp"
#include "support/temp_home.hpp"

namespace korvi::commands {
namespace {

using testing::call;
using testing::error_text;

// The order counts as well as the spelling, because the list is compared with the table row by
// row. A new command must go in at the same position in both.
const std::vector<std::string> kNames = {
    "create_project",
    "open_project",
    "list_projects",
    "save_chapter",
    "load_chapter",
    "create_chapter",
    "create_matter_page",
    "delete_chapter",
    "rename_spine_entry",
    "reorder_spine",
    "update_project_metadata",
    "get_word_count",
    "set_cover_image",
    "get_cover_image",
    "remove_cover_image",
    "list_notes",
    "get_note",
    "save_note",
    "delete_note",
    "reorder_notes",
    "list_snippets",
    "get_snippet",
    "save_snippet",
    "delete_snippet",
    "insert_snippet_into_project",
    "show_in_folder",
    "export_epub",
    "export_pdf",
    "get_export_formats",
    "list_export_themes",
    "list_trim_sizes",
    "get_llm_config",
    "save_llm_config",
    "is_llm_configured",
    "load_ai_results",
    "save_ai_results_data",
    "ai_manuscript_stats",
    "ai_estimate_blurb",
    "ai_estimate_sensitivity",
    "ai_estimate_consistency",
    "ai_estimate_bible",
    "ai_estimate_timeline",
    "ai_estimate_derived",
    "ai_import_bible_entries",
    "ai_realism_check",
    "ai_generate_blurb",
    "ai_generate_keywords",
    "ai_generate_categories",
    "ai_comp_titles",
    "ai_generate_blurb_from_manuscript",
    "ai_sensitivity_read",
    "ai_consistency_check",
    "ai_generate_bible",
    "ai_generate_timeline",
};

TEST(CommandTable, HoldsTheFiftyFourCommandsInOrder) {
  ASSERT_EQ(kNames.size(), 54u);
  std::vector<std::string> names;
  for (const auto& row : command_table()) names.emplace_back(row.name);
  // Compares length, order and spelling in one step.
  EXPECT_EQ(names, kNames);
  // A set drops repeats, so equal sizes mean that no name occurs twice. The comparison above would
  // miss a name doubled in both lists.
  EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), names.size());
}

// Commands really run in these tests, list_projects among them, so they need a home folder of
// their own.
class Dispatch : public korvi::testing::TempHome {};

TEST_F(Dispatch, EveryNameReachesItsCommand) {
  // With no arguments at all each command either runs or names its first
  // missing argument: never "not found".
  for (const auto& name : kNames) {
    SCOPED_TRACE(name);
    ASSERT_NE(find_command(name), nullptr);
    // The row found must carry the name that was asked for, which catches a lookup that lands on a
    // neighbour.
    EXPECT_EQ(find_command(name)->name, name);
    auto outcome = call(name, R"({})");
    if (!outcome.answer.ok) {
      // Argument faults spell "command" in lower case. The capital form begins both "Command ...
      // not found" and "Command ... failed unexpectedly", so this rules out an unknown name and a
      // throwing command alike.
      EXPECT_EQ(error_text(outcome.answer).find("Command "), std::string::npos)
          << error_text(outcome.answer);
    }
  }
}

TEST_F(Dispatch, NearMissesAreNotFound) {
  // Each entry is a slip that a lenient lookup might forgive: case, outer spaces, a letter too few
  // or too many, another separator. The entry with a NUL gives its length, 13 characters plus the
  // NUL, because a string built without it would stop there and be the valid name.
  const std::vector<std::string> misses = {
      "",
      "List_projects",
      "LIST_PROJECTS",
      " list_projects",
      "list_projects ",
      "list_projects\n",
      "list_project",
      "list_projectss",
      "list-projects",
      "listProjects",
      std::string("list_projects\0", 14),
      "plugin:dialog|open",
      "ai_generate_blurb_from_manuscript_",
  };
  for (const auto& name : misses) {
    SCOPED_TRACE(name);
    EXPECT_EQ(find_command(name), nullptr);
    auto outcome = call(name, R"({})");
    EXPECT_FALSE(outcome.answer.ok);
    // The name is joined as a std::string, so the NUL and the newline are expected back in the
    // message too.
    EXPECT_EQ(error_text(outcome.answer), "Command " + name + " not found");
  }
}

TEST_F(Dispatch, TheHandlerLeavesUnknownNamesUnanswered) {
  bool answered = false;
  // For an unknown name the handler returns false and never calls the reply, so answering is left
  // to its caller. The flag shows that the reply was not called.
  EXPECT_FALSE(invoke_handler("no_such_command", json::Value::object(),
                              [&](Answer) { answered = true; }, {}));
  EXPECT_FALSE(answered);
  // The same flag now has to turn true. It is read right after the call, so get_word_count must
  // have answered before the handler returned.
  EXPECT_TRUE(invoke_handler("get_word_count", testing::parse(R"({"content":null})"),
                             [&](Answer) { answered = true; }, {}));
  EXPECT_TRUE(answered);
}

TEST_F(Dispatch, ABytesPayloadHasNoKeys) {
  // The wording differs from the "missing required key" error: the fault lies in the kind of
  // payload, not in a key left out.
  auto outcome = testing::call_with_bytes_payload("get_note");
  EXPECT_EQ(error_text(outcome.answer),
            "invalid args `projectPath` for command `get_note`: command get_note expected a value "
            "for key "
            "projectPath but the IPC call used a bytes payload");
  // A background command must report the same fault, although it reads its arguments in a task.
  auto task = testing::call_with_bytes_payload("ai_sensitivity_read");
  EXPECT_EQ(error_text(task.answer),
            "invalid args `projectPath` for command `ai_sensitivity_read`: command "
            "ai_sensitivity_read expected a "
            "value for key projectPath but the IPC call used a bytes payload");
  // The name is judged before the payload, so an unknown command is still "not found".
  EXPECT_EQ(error_text(testing::call_with_bytes_payload("nope").answer), "Command nope not found");
  // A command that reads no key has nothing to miss.
  auto no_keys = testing::call_with_bytes_payload("list_projects");
  EXPECT_TRUE(no_keys.answer.ok) << no_keys.answer.json;
  // No project has been created in this test's home, so the list is empty.
  EXPECT_EQ(no_keys.answer.json, "[]");
}

}  // namespace
}  // namespace korvi::commands
