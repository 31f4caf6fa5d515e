// The commands of the user's snippet library.
#include "commands/command_table.hpp"
#include "model/manifest.hpp"
#include "model/snippet.hpp"

namespace korvi::commands {

namespace {

using CategoryArg = ModelArg<SnippetCategory, snippet_category_from_value, ArgKind::SnippetCategory>;
using TargetArg = ModelArg<SpineEntryType, spine_entry_type_from_value, ArgKind::SpineEntryType>;
using S = const std::string&;
using OptS = const std::optional<std::string>&;
using OptN = const std::optional<std::uint64_t>&;

Status snippets_not_built() { return fail("The snippet library is not available in this build"); }

}  // namespace

std::vector<CommandRow> snippet_command_rows() {
  std::vector<CommandRow> rows;
  rows.push_back(main_row("list_snippets", [] { return snippets_not_built(); }));
  rows.push_back(main_row(
      "get_snippet", [](S) { return snippets_not_built(); }, StringArg{"id"}));
  rows.push_back(main_row(
      "save_snippet",
      [](OptS, S, SnippetCategory, S, const json::Value&, SpineEntryType) { return snippets_not_built(); },
      OptionalStringArg{"id"}, StringArg{"title"}, CategoryArg{"category"}, StringArg{"description"},
      AnyJsonArg{"content"}, TargetArg{"target"}));
  rows.push_back(main_row(
      "delete_snippet", [](S) { return snippets_not_built(); }, StringArg{"id"}));
  rows.push_back(main_row(
      "insert_snippet_into_project", [](S, S, OptN) { return snippets_not_built(); }, StringArg{"snippetId"},
      StringArg{"projectPath"}, OptionalUnsignedArg{"insertAt"}));
  return rows;
}

}  // namespace korvi::commands
