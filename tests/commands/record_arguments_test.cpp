// Record and enumeration arguments: read whole under their one key by the
// data model's readers, from the map form and from the array form, with the
// readers' own fault texts wrapped in the command layer's.
#include <gtest/gtest.h>

#include <memory>

#include "commands/command_row.hpp"
#include "commands/command_table.hpp"
#include "commands/support/call.hpp"
#include "model/manifest.hpp"
#include "model/metadata_args.hpp"
#include "model/note.hpp"
#include "model/snippet.hpp"
#include "support/temp_home.hpp"

namespace korvi::commands {
namespace {

using testing::call;
using testing::call_row;
using testing::error_text;

// The cases run real commands, and one whose arguments read without fault goes on into the
// operation itself, so they need TempHome's fixture. The RecordForms tests call only their own
// lambdas and do without it.
class RecordArguments : public korvi::testing::TempHome {};

// Texts are compared whole, so the backticks, the order of the listed variants and the wording of
// both layers are all fixed here.
TEST_F(RecordArguments, FaultsThroughTheTable) {
  // One call through the table; a null text means that the arguments must be read without fault.
  struct Case {
    const char* name;
    const char* args;
    const char* text;
  };
  // The outer text names the argument key, the inner one the reader's complaint. A record without
  // its title is therefore reported as `args` outside and `title` inside, while save_snippet takes
  // its values under separate keys and names the key itself. Arguments are read in order:
  // {"id":5,"title":"T"} also lacks a category, yet the fault is the one about id. Matching is
  // strict: `Chapter` and `OpenAI` fail on case alone, and 2048.0 is no u32 although its value is
  // whole. A bad second spine entry fails the whole list.
  const Case cases[] = {
      {"save_note", R"({})",
       "invalid args `args` for command `save_note`: command save_note missing required key args"},
      {"save_note", R"({"projectPath":"/p","title":"T"})",
       "invalid args `args` for command `save_note`: command save_note missing required key args"},
      {"save_note", R"({"args":null})",
       "invalid args `args` for command `save_note`: invalid type: null, expected struct "
       "SaveNoteArgs"},
      {"save_note", R"({"args":"T"})",
       "invalid args `args` for command `save_note`: invalid type: string \"T\", expected struct "
       "SaveNoteArgs"},
      {"save_note", R"({"args":{"projectPath":"/p","category":"character","content":null}})",
       "invalid args `args` for command `save_note`: missing field `title`"},
      {"save_note", R"({"args":{"projectPath":"/p","title":"T","category":"hero","content":null}})",
       "invalid args `args` for command `save_note`: unknown variant `hero`, expected one of "
       "`character`, `scene`, "
       "`location`, `item`, `faction`, `event`, `theme`, `custom`"},
      {"update_project_metadata", R"({})",
       "invalid args `args` for command `update_project_metadata`: command update_project_metadata "
       "missing required "
       "key args"},
      {"update_project_metadata", R"({"args":{"title":"New"}})",
       "invalid args `args` for command `update_project_metadata`: missing field `projectPath`"},
      {"save_snippet",
       R"({"title":"T","category":"prologue","description":"","content":null,"target":"chapter"})",
       "invalid args `category` for command `save_snippet`: unknown variant `prologue`, expected "
       "one of "
       "`about-author`, `also-by`, `publisher`, `dedication`, `acknowledgements`, `copyright`, "
       "`epigraph`, "
       "`foreword`, `custom`"},
      {"save_snippet",
       R"({"title":"T","category":"custom","description":"","content":null,"target":"Chapter"})",
       "invalid args `target` for command `save_snippet`: unknown variant `Chapter`, expected one "
       "of "
       "`front-matter`, `chapter`, `back-matter`"},
      {"save_snippet",
       R"({"title":"T","category":null,"description":"","content":null,"target":"chapter"})",
       "invalid args `category` for command `save_snippet`: invalid type: null, expected string or "
       "map"},
      {"save_snippet", R"({"id":5,"title":"T"})",
       "invalid args `id` for command `save_snippet`: invalid type: integer `5`, expected a "
       "string"},
      {"reorder_spine", R"({"projectPath":"/p","spine":null})",
       "invalid args `spine` for command `reorder_spine`: invalid type: null, expected a sequence"},
      {"reorder_spine", R"({"projectPath":"/p","spine":[{"type":"chapter","file":"a"}]})",
       "invalid args `spine` for command `reorder_spine`: missing field `title`"},
      {"reorder_spine",
       R"({"projectPath":"/p","spine":[{"type":"chapter","file":"a","title":"A"},{"type":"part","file":"b","title":"B"}]})",
       "invalid args `spine` for command `reorder_spine`: unknown variant `part`, expected one of "
       "`front-matter`, "
       "`chapter`, `back-matter`"},
      {"save_llm_config", R"({"config":{"provider":"OpenAI","apiKey":"k","model":"m"}})",
       "invalid args `config` for command `save_llm_config`: unknown variant `OpenAI`, expected "
       "one of `openai`, "
       "`anthropic`, `custom`"},
      {"save_llm_config",
       R"({"config":{"provider":"openai","apiKey":"k","model":"m","maxTokens":2048.0}})",
       "invalid args `config` for command `save_llm_config`: invalid type: floating point "
       "`2048.0`, expected u32"},
      {"save_ai_results_data", R"({"projectPath":"/p","data":[]})", nullptr},
      {"save_ai_results_data", R"({"projectPath":"/p","data":{"blurb":{"content":"c"}}})",
       "invalid args `data` for command `save_ai_results_data`: missing field `generatedAt`"},
  };
  for (const auto& c : cases) {
    // Many cases share a command, so the trace carries the arguments too.
    SCOPED_TRACE(std::string(c.name) + " " + c.args);
    auto outcome = call(c.name, c.args);
    if (c.text == nullptr) {
      // Read without fault: whatever the answer is, it is no argument fault.
      if (!outcome.answer.ok) {
        // The operation may still fail for its own reasons, such as the folder /p. error_text
        // itself fails the test on a successful answer, hence the check of ok before it.
        EXPECT_EQ(error_text(outcome.answer).find("invalid args"), std::string::npos);
      }
    } else {
      // A case that is wrongly accepted fails here as well, because error_text expects a
      // rejection.
      EXPECT_EQ(error_text(outcome.answer), c.text);
    }
  }
}

TEST(RecordForms, SaveNoteArgsFromTheMapAndTheArrayForm) {
  // The lambda holds a copy of the shared pointer, so the row and the test see the same vector.
  auto got = std::make_shared<std::vector<SaveNoteArgs>>();
  // The row has no operation behind it: it stores what the reader produced and reports success,
  // which leaves the reading of "args" as the only thing that can fail.
  CommandRow row = main_row(
      "record_probe",
      [got](const SaveNoteArgs& a) {
        got->push_back(a);
        return Status{};
      },
      ModelArg<SaveNoteArgs, save_note_args_from_value>{"args"});
  // The array form goes by position: path first, title third, category fourth, content ninth, with
  // null in the slots between. The map form adds a null `tags` and a stray `Title`, which must not
  // replace `title` because keys are matched by exact case.
  const char* forms[] = {
      R"({"args":{"projectPath":"/p","title":"Ada","category":"location","content":{"type":"doc"},"tags":null,"Title":"x"}})",
      R"({"args":["/p",null,"Ada","location",null,null,null,null,{"type":"doc"}]})",
  };
  for (const char* args : forms) {
    SCOPED_TRACE(args);
    auto outcome = call_row(row, args);
    ASSERT_TRUE(outcome.answer.ok) << outcome.answer.json;
  }
  // Without this count the loop below would pass on an empty vector.
  ASSERT_EQ(got->size(), 2u);
  for (const auto& a : *got) {
    EXPECT_EQ(a.project_path, "/p");
    EXPECT_EQ(a.title, "Ada");
    EXPECT_EQ(a.category, NoteCategory::Location);
    // The map form leaves `id` out and the array form gives only nulls for the optional values;
    // both must end as no value.
    EXPECT_FALSE(a.id.has_value());
    EXPECT_FALSE(a.tags.has_value());
    EXPECT_EQ(a.content, testing::parse(R"({"type":"doc"})"));
  }
}

// Covers a list whose entries use different forms, and an enumeration written as a map.
TEST(RecordForms, SpineEntriesAndEnumerationsInEitherForm) {
  auto got = std::make_shared<std::vector<SpineEntry>>();
  CommandRow row = main_row(
      "spine_probe",
      [got](const std::vector<SpineEntry>& spine, SpineEntryType target) {
        *got = spine;
        // The target travels as an extra last entry, which lets one vector carry both arguments
        // back to the test.
        got->push_back(SpineEntry{target, "", ""});
        return Status{};
      },
      ModelArg<std::vector<SpineEntry>, spine_from_value>{"spine"},
      ModelArg<SpineEntryType, spine_entry_type_from_value>{"target"});
  // The first entry is an array in the order type, file, title; the second is a map with its keys
  // in another order. The target is a map with the variant as its one key and null as its value,
  // equal to the plain string "back-matter".
  auto outcome = call_row(
      row,
      R"({"spine":[["front-matter","title-page","Title Page"],{"title":"One","file":"01-one","type":"chapter"}],"target":{"back-matter":null}})");
  ASSERT_TRUE(outcome.answer.ok) << outcome.answer.json;
  // Two entries from the list and one for the target.
  ASSERT_EQ(got->size(), 3u);
  EXPECT_EQ((*got)[0].type, SpineEntryType::FrontMatter);
  EXPECT_EQ((*got)[0].file, "title-page");
  EXPECT_EQ((*got)[1].title, "One");
  EXPECT_EQ((*got)[2].type, SpineEntryType::BackMatter);

  // An empty list is a list.
  auto empty = call_row(row, R"({"spine":[],"target":"chapter"})");
  EXPECT_TRUE(empty.answer.ok);
  // Nothing from the empty list, one entry for the target; the three earlier entries are gone.
  EXPECT_EQ(got->size(), 1u);
}

// An empty string is a value and must stay apart from null and from an absent key.
TEST(RecordForms, MetadataArgsKeepAbsentAndNullAsNone) {
  auto got = std::make_shared<std::vector<UpdateProjectMetadataArgs>>();
  CommandRow row = main_row(
      "metadata_probe",
      [got](const UpdateProjectMetadataArgs& a) {
        got->push_back(a);
        return Status{};
      },
      ModelArg<UpdateProjectMetadataArgs, update_project_metadata_args_from_value>{"args"});
  // One key for each state: title is empty, subtitle is null, isbn is left out.
  auto outcome = call_row(
      row, R"({"args":{"projectPath":"/p","title":"","subtitle":null,"authorName":"Ann"}})");
  ASSERT_TRUE(outcome.answer.ok) << outcome.answer.json;
  ASSERT_EQ(got->size(), 1u);
  const auto& a = got->front();
  // Comparing with an optional that holds "" fails if the reader turns the empty text into no
  // value.
  EXPECT_EQ(a.title, std::optional<std::string>(""));
  EXPECT_FALSE(a.subtitle.has_value());
  EXPECT_EQ(a.author_name, std::optional<std::string>("Ann"));
  EXPECT_FALSE(a.isbn.has_value());
}

}  // namespace
}  // namespace korvi::commands
