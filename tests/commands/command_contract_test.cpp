// What the table declares to the page: every argument's and every answer's
// type is one the page knows (a record, an enumeration or a scalar), and the
// answers named from the operations' result types are the ones the
// operations give.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <string_view>

#include "commands/command_table.hpp"
#include "model/record_catalogue.hpp"

namespace korvi::commands {
namespace {

// The transparent comparator lets is_known look up a string_view without building a string for
// each query.
std::set<std::string, std::less<>> known_names() {
  std::set<std::string, std::less<>> names = {"string", "boolean", "u32", "i32",
                                              "u64",    "f64",     "any"};
  // Records and enumerations come from the model's catalogues, so a type added there is known here
  // without a change to this test.
  for (const auto& r : model::record_catalogue()) names.emplace(r.name);
  for (const auto& e : model::enum_catalogue()) names.emplace(e.name);
  return names;
}

// Unwraps lists by calling itself: "list<NoteSummary>" loses its first five characters and the
// closing ">", then "NoteSummary" is looked up. Nested lists take one round per level. The
// shortest text that gets that far is "list<>", so the length never goes below zero.
bool is_known(std::string_view type, const std::set<std::string, std::less<>>& names) {
  constexpr std::string_view list = "list<";
  if (type.starts_with(list) && type.ends_with('>'))
    return is_known(type.substr(list.size(), type.size() - list.size() - 1), names);
  return names.contains(type);
}

TEST(CommandContract, EveryArgumentAndAnswerTypeIsKnownToThePage) {
  const auto names = known_names();
  for (const auto& row : command_table()) {
    // "null" is allowed here apart from the known names, so a command may answer nothing but no
    // argument can be declared with that type.
    EXPECT_TRUE(row.answer.type == "null" || is_known(row.answer.type, names))
        << row.name << " answers " << row.answer.type;
    // An answer that is already null must not be marked nullable as well.
    EXPECT_FALSE(row.answer.type == "null" && row.answer.nullable) << row.name;
    for (const auto& arg : row.args) {
      EXPECT_TRUE(is_known(arg.type, names)) << row.name << "." << arg.key << ": " << arg.type;
      // An argument can be null when unset only if it may be left unset, so null_when_unset
      // requires optional.
      EXPECT_TRUE(arg.optional || !arg.null_when_unset) << row.name << "." << arg.key;
    }
  }
}

TEST(CommandContract, AnswersAreNamedFromTheOperationsResults) {
  struct Case {
    std::string_view command;
    std::string_view type;
    bool nullable;
  };
  // The cases cover the different shapes an answer can have: a scalar, a record, a list of
  // records, no value, any JSON, and a record that may be null. Only get_cover_image has the last
  // shape here.
  const Case cases[] = {
      {"create_project", "string", false},
      {"open_project", "ProjectManifest", false},
      {"list_projects", "list<ProjectListEntry>", false},
      {"save_chapter", "null", false},
      {"load_chapter", "any", false},
      {"get_cover_image", "CoverImage", true},
      {"list_notes", "list<NoteSummary>", false},
      {"get_word_count", "WordStats", false},
      {"is_llm_configured", "boolean", false},
      {"ai_import_bible_entries", "u32", false},
      {"ai_generate_bible", "BibleDraftResult", false},
      {"ai_estimate_timeline", "CostEstimate", false},
  };
  for (const auto& c : cases) {
    // The row pointer is checked fatally because both expectations below read through it.
    const CommandRow* row = find_command(c.command);
    ASSERT_NE(row, nullptr) << c.command;
    EXPECT_EQ(row->answer.type, c.type) << c.command;
    EXPECT_EQ(row->answer.nullable, c.nullable) << c.command;
  }
}

TEST(CommandContract, EnumerationsAndNullWhenUnsetAreDeclared) {
  std::set<std::string> entry_types, null_when_unset;
  for (const auto& row : command_table()) {
    for (const auto& arg : row.args) {
      std::string where = std::string(row.name) + "." + std::string(arg.key);
      // Any argument with one of these two keys must carry the enumeration's type, not plain
      // string. Each place is noted as "command.key", which is unique per argument.
      if (arg.key == "entryType" || arg.key == "target") {
        EXPECT_EQ(arg.type, "SpineEntryType") << where;
        entry_types.insert(where);
      }
      if (arg.null_when_unset) null_when_unset.insert(where);
    }
  }
  // Guards the loop above against matching nothing. A new command with an entryType or target
  // argument has to raise this count.
  EXPECT_EQ(entry_types.size(), 5u);
  // The exact set is compared, so marking another argument this way, or unmarking one of these,
  // fails here until the list is changed too.
  EXPECT_EQ(null_when_unset,
            (std::set<std::string>{"ai_comp_titles.projectPath", "ai_generate_blurb.projectPath",
                                   "ai_generate_categories.projectPath",
                                   "ai_generate_keywords.projectPath"}));
}

}  // namespace
}  // namespace korvi::commands
