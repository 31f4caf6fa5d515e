// The commands of the user's snippet library.
#include "commands/command_table.hpp"

namespace korvi::commands {

namespace {

using S = const std::string&;
using OptN = const std::optional<std::uint64_t>&;

Status snippets_not_built() { return fail("The snippet library is not available in this build"); }

}  // namespace

std::vector<CommandRow> snippet_command_rows() {
  std::vector<CommandRow> rows;
  rows.push_back(main_row("list_snippets", [] { return snippets_not_built(); }));
  rows.push_back(main_row(
      "get_snippet", [](S) { return snippets_not_built(); }, StringArg{"id"}));
  rows.push_back(main_row(
      "delete_snippet", [](S) { return snippets_not_built(); }, StringArg{"id"}));
  rows.push_back(main_row(
      "insert_snippet_into_project", [](S, S, OptN) { return snippets_not_built(); }, StringArg{"snippetId"},
      StringArg{"projectPath"}, OptionalUnsignedArg{"insertAt"}));
  return rows;
}

}  // namespace korvi::commands
