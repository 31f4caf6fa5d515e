#pragma once
// The notes folder of a project on disk: where it is, which of its entries
// are read as notes, and how one is written. The note store and the AI
// features that read or add notes (the story-bible text, the story-bible
// import) all go through here, so the folder has one set of rules.
#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

#include "base/json_value.hpp"
#include "base/result.hpp"

namespace korvi::notes {

// project / "notes".
std::filesystem::path notes_folder_of(std::string_view project_path);

// The file of the note `id` (not checked here): notes_dir / "{id}.json".
std::filesystem::path note_file_path(const std::filesystem::path& notes_dir, std::string_view id);

// The notes folder, created with its parents when missing; an existing entry
// of that name that is no folder is an error. The error is the system's text.
Result<std::filesystem::path> make_notes_folder(std::string_view project_path);

// The note files: the entries whose name has the extension "json", in the
// order the listing yields them. Fails (the system's text) only when the
// folder cannot be opened.
Result<std::vector<std::filesystem::path>> list_note_files(const std::filesystem::path& notes_dir);

// The note files of the project sorted by file name, so that the same notes
// always come in the same order; none when there is no notes folder.
Result<std::vector<std::filesystem::path>> list_note_files_by_name(std::string_view project_path);

// Every entry of the notes folder, whatever its name; none when the folder
// cannot be listed.
std::vector<std::filesystem::path> notes_folder_entries(const std::filesystem::path& notes_dir);

// The file read as JSON (links followed), for readers that take a note as it
// stands rather than as the store would accept it; nothing when it cannot be
// read or is no JSON.
std::optional<json::Value> read_note_json(const std::filesystem::path& file);

// Replaces (or creates) the file of the note `id` with `text`, whole or not
// at all. The error is the system's text.
Status write_note_file(const std::filesystem::path& notes_dir, std::string_view id,
                       std::string_view text);

}  // namespace korvi::notes
