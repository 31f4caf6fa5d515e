/*
 * Keeps a project's notes as one JSON file each and offers listing, reading, saving, deleting and
 * reordering. Ids are checked before a path is built from them. The operations that may create the
 * notes folder first call require_project; reading and deleting use check_project_path and create
 * nothing. Notes are read without following links and written whole through write_note_file.
 */
#include "notes/notes_store.hpp"

#include <algorithm>

#include "base/files.hpp"
#include "base/stamps.hpp"
#include "notes/notes_folder.hpp"
#include "project/name_checks.hpp"
#include "project/project_folder.hpp"
#include "project/record_stamps.hpp"

namespace korvi::notes {
namespace {

namespace fs = std::filesystem;
using project::check_file_name;

Status check_note_id(std::string_view id) { return check_file_name(id, "note id"); }

}  // namespace

Result<fs::path> ensure_notes_dir(std::string_view project_path) {
  // An entry already there is left for the listing or the write to report.
  fs::path dir = notes_folder_of(project_path);
  if (!path_exists(dir))
    TRY(make_notes_folder(project_path).context("Failed to create notes directory"));
  return dir;
}

Result<std::vector<NoteSummary>> list_notes(std::string_view project_path) {
  // Listing makes the notes folder when it is missing: only in a project.
  TRY(project::require_project(project_path));
  const fs::path dir = TRY(ensure_notes_dir(project_path));
  const auto files = TRY(list_note_files(dir).context("Failed to read notes directory"));

  std::vector<NoteSummary> notes;
  for (const fs::path& file : files) {
    auto text = read_text_file_no_follow(file);
    // A file that cannot be read or parsed is passed over, so one damaged note does not keep the
    // others from being listed.
    if (!text.ok()) continue;
    auto note = note_from_json(text.value());
    if (!note.ok()) continue;
    notes.push_back(note_summary(note.value()));
  }
  // Notes with equal positions are ordered by title: (1, A), (0, C), (0, B) come out as B, C, A.
  // When both are equal, the stable sort keeps the order of the folder listing.
  std::stable_sort(notes.begin(), notes.end(), [](const NoteSummary& a, const NoteSummary& b) {
    if (a.sort_order != b.sort_order) return a.sort_order < b.sort_order;
    return a.title < b.title;
  });
  return notes;
}

Result<Note> get_note(std::string_view project_path, std::string_view id) {
  TRY(check_note_id(id));
  TRY(project::check_project_path(project_path));
  const std::string text =
      TRY(read_text_file_no_follow(note_file_path(notes_folder_of(project_path), id))
              .context("Failed to read note"));
  return note_from_json(text).context("Failed to parse note");
}

Result<Note> save_note(const SaveNoteArgs& args) {
  // Only an id given by the caller needs this check; without one, given_or_new_id below supplies
  // it.
  if (args.id) TRY(check_note_id(*args.id));
  TRY(project::require_project(args.project_path));
  const fs::path dir = TRY(ensure_notes_dir(args.project_path));
  const std::string now = now_rfc3339();

  const std::string id = TRY(project::given_or_new_id(args.id));
  // Has to come before the write below, which replaces the very file this looks at.
  const std::string created =
      project::kept_created_stamp(note_file_path(dir, id), now, note_from_json);

  // The note is built anew, not merged with the stored one. An optional argument left out takes
  // its default, so saving without a sort_order sets it to 0 whatever position the note had.
  Note note;
  note.id = id;
  note.title = args.title;
  note.category = args.category;
  note.color = args.color.value_or("");
  note.tags = args.tags.value_or(std::vector<std::string>{});
  note.sort_order = args.sort_order.value_or(0);
  note.fields = args.fields.value_or(std::vector<NoteField>{});
  note.content = args.content;
  note.created = created;
  note.modified = now;

  TRY(write_note_file(dir, id, to_pretty_json(note)).context("Failed to write note"));
  return note;
}

Status delete_note(std::string_view project_path, std::string_view id) {
  TRY(check_note_id(id));
  TRY(project::check_project_path(project_path));
  return remove_file_if_present(note_file_path(notes_folder_of(project_path), id))
      .context("Failed to delete note");
}

Status reorder_notes(std::string_view project_path, const std::vector<std::string>& note_ids) {
  // Every id is checked before the first note is rewritten, so a bad id late
  // in the list does not leave the order half applied.
  for (const std::string& id : note_ids) TRY(check_note_id(id));
  TRY(project::require_project(project_path));
  const fs::path dir = TRY(ensure_notes_dir(project_path));
  // One stamp is shared by all the notes this call rewrites.
  const std::string now = now_rfc3339();

  std::int32_t position = 0;
  for (const std::string& id : note_ids) {
    // The position advances even when the note turns out to be missing, so for a, b, c with no
    // file for b, a gets 0 and c gets 2. An id listed twice ends with its later position, and
    // notes not listed keep the one they had.
    const std::int32_t this_position = position++;
    const fs::path path = note_file_path(dir, id);
    if (!path_exists(path)) continue;
    // A failure from here on ends the call, and notes earlier in the list have already been
    // rewritten with their new positions.
    const std::string text =
        TRY(read_text_file_no_follow(path).context("Failed to read note " + id));
    Note note = TRY(note_from_json(text).context("Failed to parse note " + id));
    note.sort_order = this_position;
    note.modified = now;
    TRY(write_note_file(dir, id, to_pretty_json(note)).context("Failed to write note " + id));
  }
  return {};
}

}  // namespace korvi::notes
