/*
 * Reads, condenses and writes story-bible notes through tables that tie JSON keys to struct
 * members. Input from text or from a generic value is checked against a table, and the write_json
 * overloads walk a table on the way out, so the string functions only choose between the pretty
 * and the compact form. A full note can be cut down to a summary, which is written but not read
 * back.
 */
#include "model/note.hpp"

#include "base/json_read.hpp"
#include "base/json_write.hpp"
#include "model/record_table.hpp"

namespace korvi {

using json::FieldRule;
using model::answer;
using model::member;
using model::Use;
using Form = json::Writer::Form;

namespace {

// Both keys are required, so an entry such as {"key":"role"} without a value makes the reading
// fail.
const auto kNoteField = model::make_table<NoteField>(
    Use::ReadAndWritten, member<&NoteField::key>("key", FieldRule::Required),
    member<&NoteField::value>("value", FieldRule::Required));

// write_record walks the entries from first to last, so their order here is the key order of every
// note written; moving one changes the files saved from then on.
const auto kNote =
    model::make_table<Note>(Use::ReadAndWritten, member<&Note::id>("id", FieldRule::Required),
                            member<&Note::title>("title", FieldRule::Required),
                            member<&Note::category>("category", FieldRule::Required),
                            member<&Note::color>("color", FieldRule::Defaulted),
                            member<&Note::tags>("tags", FieldRule::Defaulted),
                            member<&Note::sort_order>("sortOrder", FieldRule::Defaulted),
                            member<&Note::fields>("fields", FieldRule::Defaulted),
                            member<&Note::content>("content", FieldRule::Required),
                            member<&Note::created>("created", FieldRule::Required),
                            member<&Note::modified>("modified", FieldRule::Required));

// Entries made by answer() have null reader pointers, so this table must not be handed to
// read_record. The note's fields, content and created have no entry.
const auto kNoteSummary = model::make_table<NoteSummary>(
    Use::Answer, answer<&NoteSummary::id>("id"), answer<&NoteSummary::title>("title"),
    answer<&NoteSummary::category>("category"), answer<&NoteSummary::color>("color"),
    answer<&NoteSummary::tags>("tags"), answer<&NoteSummary::sort_order>("sortOrder"),
    answer<&NoteSummary::modified>("modified"));

// In the argument every optional field may be null; its array form needs all
// nine elements.
const auto kSaveNoteArgs = model::make_table<SaveNoteArgs>(
    Use::Argument, member<&SaveNoteArgs::project_path>("projectPath", FieldRule::Required),
    member<&SaveNoteArgs::id>("id", FieldRule::Optional),
    member<&SaveNoteArgs::title>("title", FieldRule::Required),
    member<&SaveNoteArgs::category>("category", FieldRule::Required),
    member<&SaveNoteArgs::color>("color", FieldRule::Optional),
    member<&SaveNoteArgs::tags>("tags", FieldRule::Optional),
    member<&SaveNoteArgs::sort_order>("sortOrder", FieldRule::Optional),
    member<&SaveNoteArgs::fields>("fields", FieldRule::Optional),
    member<&SaveNoteArgs::content>("content", FieldRule::Required));

}  // namespace

bool read_field(json::TextReader& r, NoteField& out) {
  return model::read_record(r, kNoteField, out);
}
bool read_field(json::ValueReader& r, NoteField& out) {
  return model::read_record(r, kNoteField, out);
}

// The initialisers are positional and must follow the declaration order of NoteSummary. Swapping
// id and title, both strings, would still compile and mislabel the list.
NoteSummary note_summary(const Note& note) {
  return NoteSummary{note.id,   note.title,      note.category, note.color,
                     note.tags, note.sort_order, note.modified};
}

Result<Note> note_from_json(std::string_view text) { return model::record_from_text(text, kNote); }
Result<SaveNoteArgs> save_note_args_from_value(const json::Value& value) {
  return model::record_from_value(value, kSaveNoteArgs);
}

Result<NoteCategory> note_category_from_value(const json::Value& value) {
  return json::read_from_value<NoteCategory>(value);
}

// --- writing ----------------------------------------------------------------

void write_json(json::Writer& w, const NoteField& f) { model::write_record(w, kNoteField, f); }
// For the list in fields, write_value calls write_json on each element, which picks the NoteField
// overload above; content goes out through the writer's own value method instead.
void write_json(json::Writer& w, const Note& note) { model::write_record(w, kNote, note); }
void write_json(json::Writer& w, const NoteSummary& s) { model::write_record(w, kNoteSummary, s); }

// The tables have internal linkage, so this is how their descriptions leave the file. The
// catalogue keeps the order given here.
std::vector<model::RecordDescription> model::note_records() {
  return {kNote.describe(), kNoteField.describe(), kNoteSummary.describe(),
          kSaveNoteArgs.describe()};
}

// No entry of kNote is marked DefaultInFile, so the pretty and the compact form carry the same
// members and values.
std::string to_pretty_json(const Note& note) { return json::write_record(note, Form::Pretty); }
std::string to_compact_json(const Note& note) { return json::write_record(note, Form::Compact); }
std::string to_compact_json(const NoteSummary& s) { return json::write_record(s, Form::Compact); }
std::string to_compact_json(const std::vector<NoteSummary>& notes) {
  return json::write_list(notes, Form::Compact);
}

std::string note_to_pretty_json(const Note& note) { return to_pretty_json(note); }
std::string note_to_json(const Note& note) { return to_compact_json(note); }
std::string note_list_to_json(const std::vector<NoteSummary>& notes) {
  return to_compact_json(notes);
}
std::string note_summaries_to_json(const std::vector<NoteSummary>& notes) {
  return to_compact_json(notes);
}

}  // namespace korvi
