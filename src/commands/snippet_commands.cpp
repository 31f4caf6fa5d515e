// The commands of the user's snippet library.
#include "commands/command_table.hpp"
#include "model/manifest.hpp"
#include "model/snippet.hpp"
#include "snippets/snippet_library.hpp"

namespace korvi::commands {

namespace {

using CategoryArg = ModelArg<SnippetCategory, snippet_category_from_value>;
using TargetArg = ModelArg<SpineEntryType, spine_entry_type_from_value>;
using S = const std::string&;
using OptS = const std::optional<std::string>&;
using OptN = const std::optional<std::uint64_t>&;

}  // namespace

// Builds the rows that connect the snippet commands to the snippet library. The lambdas pass on
// values that the argument readers have already converted, in the order of their parameters. Only
// the insertion row takes a project path.
std::vector<CommandRow> snippet_command_rows() {
  std::vector<CommandRow> rows;
  rows.push_back(main_row("list_snippets", [] { return snippets::list_snippets(); }));
  rows.push_back(main_row(
      "get_snippet", [](S id) { return snippets::get_snippet(id); }, StringArg{"id"}));
  rows.push_back(main_row(
      "save_snippet",
      [](OptS id, S title, SnippetCategory category, S description, const json::Value& content,
         SpineEntryType target) {
        // The view points into the string held by `id`, so it must not be kept beyond that
        // string's life; an unset `id` goes on as nullopt, not as empty text.
        return snippets::save_snippet(id ? std::optional<std::string_view>(*id) : std::nullopt,
                                      title, category, description, content, target);
      },
      OptionalStringArg{"id"}, StringArg{"title"}, CategoryArg{"category"},
      StringArg{"description"}, AnyJsonArg{"content"}, TargetArg{"target"}));
  rows.push_back(main_row(
      "delete_snippet", [](S id) { return snippets::delete_snippet(id); }, StringArg{"id"}));
  rows.push_back(main_row(
      "insert_snippet_into_project",
      [](S snippet_id, S project_path, OptN insert_at) {
        // An unset `insertAt` arrives here as an empty optional, which stays distinct from
        // position 0.
        return snippets::insert_snippet_into_project(snippet_id, project_path, insert_at);
      },
      StringArg{"snippetId"}, StringArg{"projectPath"}, OptionalUnsignedArg{"insertAt"}));
  return rows;
}

}  // namespace korvi::commands
