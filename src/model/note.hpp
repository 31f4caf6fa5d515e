#pragma once
// Story-bible notes: the note file, its list summary and the argument record
// of save_note.
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/json_value.hpp"
#include "base/result.hpp"
#include "model/type_names.hpp"

namespace korvi {

namespace json {
class TextReader;
class ValueReader;
class Writer;
}  // namespace json

enum class NoteCategory : std::uint8_t {
  Character,
  Scene,
  Location,
  Item,
  Faction,
  Event,
  Theme,
  Custom
};

inline constexpr std::array<std::string_view, 8> kNoteCategoryValues = {
    "character", "scene", "location", "item", "faction", "event", "theme", "custom"};
constexpr std::span<const std::string_view> enum_values(NoteCategory) {
  return kNoteCategoryValues;
}
constexpr std::string_view enum_name(NoteCategory) { return "NoteCategory"; }
constexpr std::string_view to_string(NoteCategory c) {
  return kNoteCategoryValues[static_cast<std::size_t>(c)];
}

// One labelled detail of a note (for a character: role, age, ...).
struct NoteField {
  std::string key;
  std::string value;
};

struct Note {
  std::string id;  // also the file's base name
  std::string title;
  NoteCategory category = NoteCategory::Character;
  std::string color;
  std::vector<std::string> tags;
  std::int32_t sort_order = 0;  // key `sortOrder`
  std::vector<NoteField> fields;
  json::Value content;  // a rich-text document, kept as received (null allowed)
  std::string created;
  std::string modified;
};

// One entry of the notes list.
struct NoteSummary {
  std::string id;
  std::string title;
  NoteCategory category = NoteCategory::Character;
  std::string color;
  std::vector<std::string> tags;
  std::int32_t sort_order = 0;
  std::string modified;
};

NoteSummary note_summary(const Note& note);

// The record under `args` of save_note; none means "not given".
struct SaveNoteArgs {
  std::string project_path;       // `projectPath`
  std::optional<std::string> id;  // none: a new note
  std::string title;
  NoteCategory category = NoteCategory::Character;
  std::optional<std::string> color;
  std::optional<std::vector<std::string>> tags;
  std::optional<std::int32_t> sort_order;  // `sortOrder`
  std::optional<std::vector<NoteField>> fields;
  json::Value content;
};

// The whole text of a note file; faults end with " at line L column C".
Result<Note> note_from_json(std::string_view text);
Result<SaveNoteArgs> save_note_args_from_value(const json::Value& value);
Result<NoteCategory> note_category_from_value(const json::Value& value);

bool read_field(json::TextReader& r, NoteField& out);
bool read_field(json::ValueReader& r, NoteField& out);

// The note file (pretty) and the answer of get_note and save_note (compact).
std::string note_to_pretty_json(const Note& note);
std::string note_to_json(const Note& note);
// The answer of list_notes.
std::string note_list_to_json(const std::vector<NoteSummary>& notes);
std::string note_summaries_to_json(const std::vector<NoteSummary>& notes);

std::string to_pretty_json(const Note& note);
std::string to_compact_json(const Note& note);
std::string to_compact_json(const NoteSummary& summary);
std::string to_compact_json(const std::vector<NoteSummary>& notes);

void write_json(json::Writer& w, const Note& note);
void write_json(json::Writer& w, const NoteField& field);
void write_json(json::Writer& w, const NoteSummary& summary);

// The names the page knows these records by.
template <>
inline constexpr std::string_view model::record_name<NoteField> = "NoteField";
template <>
inline constexpr std::string_view model::record_name<Note> = "Note";
template <>
inline constexpr std::string_view model::record_name<NoteSummary> = "NoteSummary";
template <>
inline constexpr std::string_view model::record_name<SaveNoteArgs> = "SaveNoteArgs";

}  // namespace korvi
