// The story-bible import.
//
// The extraction asks the model for one of five categories, but nothing holds
// it to that: "other", "person" or "Place" come back too. A note file whose
// category the notes do not know cannot be listed or opened, yet its title
// would still make a later import skip that entry, and the author would be
// told of notes the story bible never shows. So such an entry becomes a
// "custom" note, and the model's word is kept in its "Category" field.
#include "llm/bible_import.hpp"

#include "base/json_text.hpp"
#include "base/stamps.hpp"
#include "model/document.hpp"
#include "model/note.hpp"
#include "notes/notes_folder.hpp"
#include "project/project_folder.hpp"

namespace korvi::llm {

namespace {

namespace fs = std::filesystem;

bool is_note_category(std::string_view word) {
  for (std::string_view c : kNoteCategoryValues) {
    if (c == word) return true;
  }
  return false;
}

json::Value field(std::string key, std::string value) {
  json::Value f = json::Value::object();
  f["key"] = std::move(key);
  f["value"] = std::move(value);
  return f;
}

json::Value body_document(const std::string* description) {
  return document::doc({description && !description->empty() ? document::paragraph(*description)
                                                             : document::empty_paragraph()});
}

}  // namespace

bool note_file_has_title(const fs::path& file, std::string_view title) {
  const auto value = notes::read_note_json(file);
  if (!value) return false;
  const std::string* stored = value->find_string("title");
  return stored && *stored == title;
}

std::vector<fs::path> find_notes_with_title(const fs::path& notes_dir, std::string_view title) {
  std::vector<fs::path> found;
  for (const fs::path& entry : notes::notes_folder_entries(notes_dir)) {
    if (note_file_has_title(entry, title)) found.push_back(entry);
  }
  return found;
}

json::Value imported_note(const json::Value& entity, std::string_view id, std::string_view now,
                          std::uint32_t sort_order) {
  const std::string* title = entity.find_string("title");
  const std::string* category = entity.find_string("category");

  json::Value fields = json::Value::array();
  if (const json::Array* given = entity.find_array("fields")) {
    for (const json::Value& f : *given) {
      const std::string* key = f.find_string("key");
      if (!key || key->empty()) continue;
      const std::string* value = f.find_string("value");
      fields.push_back(field(*key, value ? *value : std::string()));
    }
  }
  if (const json::Array* aliases = entity.find_array("aliases")) {
    std::string joined;
    bool any = false;
    for (const json::Value& a : *aliases) {
      if (!a.is_string()) continue;
      if (any) joined += ", ";
      joined += a.as_string();
      any = true;
    }
    if (any) fields.push_back(field("Aliases", std::move(joined)));
  }
  const bool known = category && is_note_category(*category);
  if (category && !known && !category->empty())
    fields.push_back(field(std::string(kModelCategoryField), *category));

  json::Value note = json::Value::object();
  note["category"] = known ? *category : std::string("custom");
  note["color"] = kImportedNoteColor;
  note["content"] = body_document(entity.find_string("description"));
  note["created"] = now;
  note["fields"] = std::move(fields);
  note["id"] = id;
  note["modified"] = now;
  note["sortOrder"] = sort_order;
  note["tags"].push_back(json::Value(kImportedNoteTag));
  note["title"] = title ? *title : std::string("Untitled");
  return note;
}

Result<std::uint32_t> ai_import_bible_entries(std::string_view project_path,
                                              std::string_view entities_json) {
  const json::Value entities =
      TRY(json::parse_json(entities_json).context("Invalid entities JSON"));
  if (!entities.is_array()) return fail("Expected a JSON array of entities");

  // Like every store operation that writes into a project, only into one.
  TRY(project::require_project(fs::path(project_path)));
  const fs::path notes_dir =
      TRY(notes::make_notes_folder(project_path).context("Failed to create notes dir"));

  std::uint32_t written = 0;
  for (const json::Value& entity : entities.as_array()) {
    const std::string id = TRY(new_uuid_v4().context("Failed to write note"));
    json::Value note = imported_note(entity, id, now_rfc3339(), written);
    // Looked up afresh for every entry, so two entries of one title in the
    // same list give one note.
    if (!find_notes_with_title(notes_dir, note.find("title")->as_string()).empty()) continue;
    TRY(notes::write_note_file(notes_dir, id, json::json_to_pretty_string(note))
            .context("Failed to write note"));
    ++written;
  }
  return written;
}

}  // namespace korvi::llm
