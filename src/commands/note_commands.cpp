// The commands of a project's notes (the story bible).
#include "commands/command_table.hpp"
#include "model/note.hpp"

namespace korvi::commands {

namespace {

using NoteArgs = ModelArg<SaveNoteArgs, save_note_args_from_value, ArgKind::SaveNoteArgs>;
using S = const std::string&;

Status notes_not_built() { return fail("The notes store is not available in this build"); }

}  // namespace

std::vector<CommandRow> note_command_rows() {
  std::vector<CommandRow> rows;
  rows.push_back(main_row(
      "list_notes", [](S) { return notes_not_built(); }, StringArg{"projectPath"}));
  rows.push_back(main_row(
      "get_note", [](S, S) { return notes_not_built(); }, StringArg{"projectPath"}, StringArg{"id"}));
  rows.push_back(main_row(
      "save_note", [](const SaveNoteArgs&) { return notes_not_built(); }, NoteArgs{"args"}));
  rows.push_back(main_row(
      "delete_note", [](S, S) { return notes_not_built(); }, StringArg{"projectPath"}, StringArg{"id"}));
  rows.push_back(main_row(
      "reorder_notes", [](S, const std::vector<std::string>&) { return notes_not_built(); },
      StringArg{"projectPath"}, StringListArg{"noteIds"}));
  return rows;
}

}  // namespace korvi::commands
