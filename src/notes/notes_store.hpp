#pragma once
// A project's story-bible notes: one file per note, notes/{id}.json.
#include <filesystem>
#include <string_view>
#include <vector>

#include "base/result.hpp"
#include "model/note.hpp"

namespace korvi::notes {

// project / "notes", created with its parents when missing.
Result<std::filesystem::path> ensure_notes_dir(std::string_view project_path);

// Every .json file of the notes folder that parses as a note, by sortOrder,
// then title (bytes), stable. Unreadable files are left out.
Result<std::vector<NoteSummary>> list_notes(std::string_view project_path);

Result<Note> get_note(std::string_view project_path, std::string_view id);

// Writes the note built from the arguments alone (absent optional fields reset
// to their empty values); keeps `created` of a valid note stored at that id.
Result<Note> save_note(const SaveNoteArgs& args);

// Deletes the note's file; a missing one is no error, one that cannot be
// examined is. list_notes, save_note and reorder_notes work only in a project
// (a folder holding korvi.json), so that none makes a notes folder elsewhere.
Status delete_note(std::string_view project_path, std::string_view id);

// Gives each listed note its position as sortOrder, all with one `modified`.
Status reorder_notes(std::string_view project_path, const std::vector<std::string>& note_ids);

}  // namespace korvi::notes
