#include "model/note.hpp"

#include "base/json_read.hpp"
#include "base/json_write.hpp"

namespace korvi {

using json::FieldRule;
using json::field;
using Form = json::Writer::Form;

namespace {

const json::RecordSpec<NoteField, 2> kNoteField{
    "NoteField",
    {{
        field<&NoteField::key>("key", FieldRule::Required),
        field<&NoteField::value>("value", FieldRule::Required),
    }}};

}  // namespace

bool read_field(json::TextReader& r, NoteField& out) { return json::read_record(r, kNoteField, out); }
bool read_field(json::ValueReader& r, NoteField& out) { return json::read_record(r, kNoteField, out); }

namespace {

const json::RecordSpec<Note, 10> kNote{
    "Note",
    {{
        field<&Note::id>("id", FieldRule::Required),
        field<&Note::title>("title", FieldRule::Required),
        field<&Note::category>("category", FieldRule::Required),
        field<&Note::color>("color", FieldRule::Defaulted),
        field<&Note::tags>("tags", FieldRule::Defaulted),
        field<&Note::sort_order>("sortOrder", FieldRule::Defaulted),
        field<&Note::fields>("fields", FieldRule::Defaulted),
        field<&Note::content>("content", FieldRule::Required),
        field<&Note::created>("created", FieldRule::Required),
        field<&Note::modified>("modified", FieldRule::Required),
    }}};

// In the argument every optional field may be null; its array form needs all
// nine elements.
const json::RecordSpec<SaveNoteArgs, 9> kSaveNoteArgs{
    "SaveNoteArgs",
    {{
        field<&SaveNoteArgs::project_path>("projectPath", FieldRule::Required),
        field<&SaveNoteArgs::id>("id", FieldRule::Optional),
        field<&SaveNoteArgs::title>("title", FieldRule::Required),
        field<&SaveNoteArgs::category>("category", FieldRule::Required),
        field<&SaveNoteArgs::color>("color", FieldRule::Optional),
        field<&SaveNoteArgs::tags>("tags", FieldRule::Optional),
        field<&SaveNoteArgs::sort_order>("sortOrder", FieldRule::Optional),
        field<&SaveNoteArgs::fields>("fields", FieldRule::Optional),
        field<&SaveNoteArgs::content>("content", FieldRule::Required),
    }}};

}  // namespace

NoteSummary note_summary(const Note& note) {
  return NoteSummary{note.id, note.title, note.category, note.color, note.tags, note.sort_order, note.modified};
}

Result<Note> note_from_json(std::string_view text) { return json::record_from_text(text, kNote); }
Result<Note> note_from_value(const json::Value& value) { return json::record_from_value(value, kNote); }

Result<SaveNoteArgs> save_note_args_from_value(const json::Value& value) {
  return json::record_from_value(value, kSaveNoteArgs);
}

Result<NoteCategory> note_category_from_value(const json::Value& value) {
  return json::read_from_value<NoteCategory>(value);
}

// --- writing ----------------------------------------------------------------

void write_json(json::Writer& w, const NoteField& f) {
  w.begin_object();
  w.field_string("key", f.key);
  w.field_string("value", f.value);
  json::end_pretty_object(w);
}

namespace {

// The leading members a note and its summary share, in the same order.
template <class N>
void write_listed_members(json::Writer& w, const N& n) {
  w.field_string("id", n.id);
  w.field_string("title", n.title);
  w.field_string("category", to_string(n.category));
  w.field_string("color", n.color);
  w.key("tags");
  json::write_string_list(w, n.tags);
  w.field_i64("sortOrder", n.sort_order);
}

}  // namespace

void write_json(json::Writer& w, const Note& note) {
  w.begin_object();
  write_listed_members(w, note);
  w.key("fields");
  json::write_list(w, note.fields);
  json::write_document_field(w, "content", note.content);
  w.field_string("created", note.created);
  w.field_string("modified", note.modified);
  json::end_pretty_object(w);
}

void write_json(json::Writer& w, const NoteSummary& s) {
  w.begin_object();
  write_listed_members(w, s);
  w.field_string("modified", s.modified);
  json::end_pretty_object(w);
}

std::string to_pretty_json(const Note& note) { return json::write_record(note, Form::Pretty); }
std::string to_compact_json(const Note& note) { return json::write_record(note, Form::Compact); }
std::string to_compact_json(const NoteSummary& s) { return json::write_record(s, Form::Compact); }
std::string to_compact_json(const std::vector<NoteSummary>& notes) { return json::write_list(notes, Form::Compact); }

std::string note_to_pretty_json(const Note& note) { return to_pretty_json(note); }
std::string note_to_json(const Note& note) { return to_compact_json(note); }
std::string note_list_to_json(const std::vector<NoteSummary>& notes) { return to_compact_json(notes); }
std::string note_summaries_to_json(const std::vector<NoteSummary>& notes) { return to_compact_json(notes); }

}  // namespace korvi
