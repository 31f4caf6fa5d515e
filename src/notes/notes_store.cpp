#include "notes/notes_store.hpp"

#include <algorithm>

#include "base/files.hpp"
#include "base/stamps.hpp"
#include "base/json_files.hpp"
#include "project/name_checks.hpp"
#include "project/project_folder.hpp"
#include "project/record_stamps.hpp"

namespace korvi::notes {
namespace {

namespace fs = std::filesystem;
using project::check_file_name;

Status check_note_id(std::string_view id) { return check_file_name(id, "note id"); }

fs::path notes_dir_of(std::string_view project_path) { return fs::path(project_path) / "notes"; }

fs::path note_path(const fs::path& notes_dir, std::string_view id) {
  return notes_dir / (std::string(id) + ".json");
}

}  // namespace

Result<fs::path> ensure_notes_dir(std::string_view project_path) {
  auto dir = notes_dir_of(project_path);
  if (!path_exists(dir)) {
    if (auto made = create_folders(dir); !made.ok()) {
      return fail("Failed to create notes directory: " + made.error());
    }
  }
  return dir;
}

Result<std::vector<NoteSummary>> list_notes(std::string_view project_path) {
  // Listing makes the notes folder when it is missing: only in a project.
  if (auto present = project::require_project(project_path); !present.ok())
    return present.take_error();
  auto dir = ensure_notes_dir(project_path);
  if (!dir.ok()) return dir.take_error();
  auto files = list_json_files(dir.value());
  if (!files.ok()) return fail("Failed to read notes directory: " + files.error());

  std::vector<NoteSummary> notes;
  for (const fs::path& file : files.value()) {
    auto text = read_text_file_no_follow(file);
    if (!text.ok()) continue;
    auto note = note_from_json(text.value());
    if (!note.ok()) continue;
    notes.push_back(note_summary(note.value()));
  }
  std::stable_sort(notes.begin(), notes.end(), [](const NoteSummary& a, const NoteSummary& b) {
    if (a.sort_order != b.sort_order) return a.sort_order < b.sort_order;
    return a.title < b.title;
  });
  return notes;
}

Result<Note> get_note(std::string_view project_path, std::string_view id) {
  if (auto checked = check_note_id(id); !checked.ok()) return checked.take_error();
  if (auto checked = project::check_project_path(project_path); !checked.ok())
    return checked.take_error();
  auto text = read_text_file_no_follow(note_path(notes_dir_of(project_path), id));
  if (!text.ok()) return fail("Failed to read note: " + text.error());
  auto note = note_from_json(text.value());
  if (!note.ok()) return fail("Failed to parse note: " + note.error());
  return note;
}

Result<Note> save_note(const SaveNoteArgs& args) {
  if (args.id) {
    if (auto checked = check_note_id(*args.id); !checked.ok()) return checked.take_error();
  }
  if (auto present = project::require_project(args.project_path); !present.ok())
    return present.take_error();
  auto dir = ensure_notes_dir(args.project_path);
  if (!dir.ok()) return dir.take_error();
  const std::string now = now_rfc3339();

  auto id = project::given_or_new_id(args.id);
  if (!id.ok()) return id.take_error();
  const fs::path path = note_path(dir.value(), id.value());
  const std::string created = project::kept_created_stamp(path, now, note_from_json);

  Note note;
  note.id = id.value();
  note.title = args.title;
  note.category = args.category;
  note.color = args.color.value_or("");
  note.tags = args.tags.value_or(std::vector<std::string>{});
  note.sort_order = args.sort_order.value_or(0);
  note.fields = args.fields.value_or(std::vector<NoteField>{});
  note.content = args.content;
  note.created = created;
  note.modified = now;

  if (auto written = write_file_atomic(path, to_pretty_json(note)); !written.ok()) {
    return fail("Failed to write note: " + written.error());
  }
  return note;
}

Status delete_note(std::string_view project_path, std::string_view id) {
  if (auto checked = check_note_id(id); !checked.ok()) return checked;
  if (auto checked = project::check_project_path(project_path); !checked.ok()) return checked;
  const fs::path path = note_path(notes_dir_of(project_path), id);
  if (auto removed = remove_file_if_present(path); !removed.ok()) {
    return fail("Failed to delete note: " + removed.error());
  }
  return {};
}

Status reorder_notes(std::string_view project_path, const std::vector<std::string>& note_ids) {
  // Every id is checked before the first note is rewritten, so a bad id late
  // in the list does not leave the order half applied.
  for (const std::string& id : note_ids) {
    if (auto checked = check_note_id(id); !checked.ok()) return checked;
  }
  if (auto present = project::require_project(project_path); !present.ok()) return present;
  auto dir = ensure_notes_dir(project_path);
  if (!dir.ok()) return dir.take_error();
  const std::string now = now_rfc3339();

  std::int32_t position = 0;
  for (const std::string& id : note_ids) {
    const std::int32_t this_position = position++;
    const fs::path path = note_path(dir.value(), id);
    if (!path_exists(path)) continue;
    auto text = read_text_file_no_follow(path);
    if (!text.ok()) return fail("Failed to read note " + id + ": " + text.error());
    auto note = note_from_json(text.value());
    if (!note.ok()) return fail("Failed to parse note " + id + ": " + note.error());
    note->sort_order = this_position;
    note->modified = now;
    if (auto written = write_file_atomic(path, to_pretty_json(note.value())); !written.ok()) {
      return fail("Failed to write note " + id + ": " + written.error());
    }
  }
  return {};
}

}  // namespace korvi::notes
