/*
 * Holds the file operations on a project's notes folder, with every path built by notes_folder_of
 * and note_file_path. Some functions pass failures on as errors, while others turn them into an
 * empty result, so callers of the latter cannot tell a failure from nothing found.
 */
#include "notes/notes_folder.hpp"

#include <algorithm>
#include <string>
#include <system_error>

#include "base/files.hpp"
#include "base/json_files.hpp"
#include "base/json_text.hpp"

namespace korvi::notes {

namespace fs = std::filesystem;

fs::path notes_folder_of(std::string_view project_path) { return fs::path(project_path) / "notes"; }

// The extension is added as text, so an id with a dot keeps all its parts: "a.b" gives "a.b.json".
fs::path note_file_path(const fs::path& notes_dir, std::string_view id) {
  return notes_dir / (std::string(id) + ".json");
}

Result<fs::path> make_notes_folder(std::string_view project_path) {
  fs::path dir = notes_folder_of(project_path);
  TRY(create_folders(dir));
  return dir;
}

Result<std::vector<fs::path>> list_note_files(const fs::path& notes_dir) {
  return list_json_files(notes_dir);
}

Result<std::vector<fs::path>> list_note_files_by_name(std::string_view project_path) {
  const fs::path dir = notes_folder_of(project_path);
  std::error_code ec;
  const auto status = fs::status(dir, ec);
  // A folder whose status cannot be read counts as missing and gives an empty list, not an error.
  if (ec || !fs::exists(status)) return std::vector<fs::path>();
  auto files = TRY(list_note_files(dir));
  // Names compare as plain text, not as numbers: "10.json" comes before "2.json".
  std::sort(files.begin(), files.end(), [](const fs::path& a, const fs::path& b) {
    return a.filename().string() < b.filename().string();
  });
  return files;
}

std::vector<fs::path> notes_folder_entries(const fs::path& notes_dir) {
  std::vector<fs::path> entries;
  std::error_code ec;
  fs::directory_iterator it(notes_dir, ec);
  // The error code form keeps the iteration from throwing. If it fails midway, the entries
  // gathered so far are returned.
  for (; !ec && it != fs::directory_iterator(); it.increment(ec)) entries.push_back(it->path());
  return entries;
}

std::optional<json::Value> read_note_json(const fs::path& file) {
  auto text = read_text_file(file);
  if (!text.ok()) return std::nullopt;
  auto value = json::parse_json(*text);
  if (!value.ok()) return std::nullopt;
  return std::move(value).value();
}

Status write_note_file(const fs::path& notes_dir, std::string_view id, std::string_view text) {
  return write_file_atomic(note_file_path(notes_dir, id), text);
}

}  // namespace korvi::notes
