// The commands of a project's notes (the story bible).
#include "commands/command_table.hpp"
#include "model/note.hpp"
#include "notes/notes_store.hpp"

namespace korvi::commands {

namespace {

using NoteArgs = ModelArg<SaveNoteArgs, save_note_args_from_value>;
using S = const std::string&;

}  // namespace

// Builds the table rows that tie the note commands' names to calls into the notes store. The
// argument readers after each lambda stand in the order of its parameters, so the two lists must
// change together.
std::vector<CommandRow> note_command_rows() {
  std::vector<CommandRow> rows;
  rows.push_back(main_row(
      "list_notes", [](S project_path) { return notes::list_notes(project_path); },
      StringArg{"projectPath"}));
  rows.push_back(main_row(
      "get_note", [](S project_path, S id) { return notes::get_note(project_path, id); },
      StringArg{"projectPath"}, StringArg{"id"}));
  // The key `args` matters: path_argument_fault looks inside a record under that key for
  // path-valued fields such as `projectPath`, and would skip the record under an unlisted key.
  rows.push_back(main_row(
      "save_note", [](const SaveNoteArgs& args) { return notes::save_note(args); },
      NoteArgs{"args"}));
  rows.push_back(main_row(
      "delete_note", [](S project_path, S id) { return notes::delete_note(project_path, id); },
      StringArg{"projectPath"}, StringArg{"id"}));
  rows.push_back(main_row(
      "reorder_notes",
      [](S project_path, const std::vector<std::string>& note_ids) {
        return notes::reorder_notes(project_path, note_ids);
      },
      StringArg{"projectPath"}, StringListArg{"noteIds"}));
  return rows;
}

}  // namespace korvi::commands
