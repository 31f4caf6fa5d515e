/*
 * Reads and writes the project manifest and its parts: author, series and spine entries. Every one
 * of these records has a table of keys and rules that serves both directions, and the manifest's
 * table refers to the parts by member. A whole manifest is read from text, while a spine or an
 * entry type can also be read alone from a parsed value. Output comes in a pretty and a compact
 * form for the manifest and in compact form for spine entries.
 */
#include "model/manifest.hpp"

#include "base/json_read.hpp"
#include "base/json_write.hpp"
#include "model/record_table.hpp"

namespace korvi {

using json::FieldRule;

std::string default_language() { return "en"; }
std::string default_theme() { return "classic"; }

// --- reading ----------------------------------------------------------------

bool spine_entry_type_from_json(json::TextReader& reader, SpineEntryType& out) {
  // The json:: prefix sends the call to the general reader there, not to the record overloads of
  // this namespace. The result is passed on unchanged, so false means that no valid type was read.
  return json::read_field(reader, out);
}

using model::member;
using model::Use;

namespace {

// An author needs a name but no biography: {"name": "A"} is enough.
const auto kAuthor = model::make_table<Author>(Use::ReadAndWritten,
                                               member<&Author::name>("name", FieldRule::Required),
                                               member<&Author::bio>("bio", FieldRule::Defaulted));

// `number` may be left out of an object, but the array form needs its element.
const auto kSeries = model::make_table<Series>(
    Use::ReadAndWritten, member<&Series::name>("name", FieldRule::Required),
    member<&Series::number>("number", FieldRule::Optional));

// All three keys are required, so one entry without a `title` makes the reading of the whole spine
// fail. In array form the order is type, file, title, as in ["chapter", "one.json", "One"].
const auto kSpineEntry = model::make_table<SpineEntry>(
    Use::ReadAndWritten, member<&SpineEntry::type>("type", FieldRule::Required),
    member<&SpineEntry::file>("file", FieldRule::Required),
    member<&SpineEntry::title>("title", FieldRule::Required));

// Six of the thirteen keys are required: `version`, `title`, `author`, `spine`, `created` and
// `modified`. The others may be missing from an object. As the last two are required, an array
// form cut short at the end is a fault, and a new key placed between existing ones would shift the
// elements behind it. A new key must not be Required if manifests already saved without it are
// still to be read.
const auto kManifest = model::make_table<ProjectManifest>(
    Use::ReadAndWritten, member<&ProjectManifest::version>("version", FieldRule::Required),
    member<&ProjectManifest::title>("title", FieldRule::Required),
    member<&ProjectManifest::subtitle>("subtitle", FieldRule::Defaulted),
    member<&ProjectManifest::author>("author", FieldRule::Required),
    member<&ProjectManifest::language>("language", FieldRule::Defaulted),
    member<&ProjectManifest::isbn>("isbn", FieldRule::Defaulted),
    member<&ProjectManifest::publisher>("publisher", FieldRule::Defaulted),
    member<&ProjectManifest::series>("series", FieldRule::OptionalDefaulted),
    member<&ProjectManifest::spine>("spine", FieldRule::Required),
    member<&ProjectManifest::theme>("theme", FieldRule::Defaulted),
    member<&ProjectManifest::trim_size>("trimSize", FieldRule::Defaulted),
    member<&ProjectManifest::created>("created", FieldRule::Required),
    member<&ProjectManifest::modified>("modified", FieldRule::Required));

}  // namespace

// The parts need an overload for both kinds of reader because they are read as members or list
// elements inside something larger. ProjectManifest has none here: it is the outermost record and
// is read by handing its table to record_from_text.
bool read_field(json::TextReader& r, Author& out) { return model::read_record(r, kAuthor, out); }
bool read_field(json::ValueReader& r, Author& out) { return model::read_record(r, kAuthor, out); }
bool read_field(json::TextReader& r, Series& out) { return model::read_record(r, kSeries, out); }
bool read_field(json::ValueReader& r, Series& out) { return model::read_record(r, kSeries, out); }
bool read_field(json::TextReader& r, SpineEntry& out) {
  return model::read_record(r, kSpineEntry, out);
}
bool read_field(json::ValueReader& r, SpineEntry& out) {
  return model::read_record(r, kSpineEntry, out);
}

Result<ProjectManifest> manifest_from_json(std::string_view text) {
  return model::record_from_text(text, kManifest);
}

// The elements are SpineEntry records, so kSpineEntry decides what is accepted, just as for a
// spine inside a manifest. The outcome is the full list or a fault, not the entries that happened
// to be readable.
Result<std::vector<SpineEntry>> spine_from_value(const json::Value& value) {
  return json::read_from_value<std::vector<SpineEntry>>(value);
}

Result<SpineEntryType> spine_entry_type_from_value(const json::Value& value) {
  return json::read_from_value<SpineEntryType>(value);
}

// --- writing ----------------------------------------------------------------

void write_entry_type_field(json::Writer& w, std::string_view key, SpineEntryType type) {
  // The type goes out under its name as a string, not as the number of the enum value, so
  // reordering the enum does not by itself change what this field means to a reader.
  w.field_string(key, to_string(type));
}

// These use the same tables as the readers above, so a key cannot be renamed for writing and keep
// its old name for reading.
void write_json(json::Writer& w, const Author& a) { model::write_record(w, kAuthor, a); }
void write_json(json::Writer& w, const Series& s) { model::write_record(w, kSeries, s); }
void write_json(json::Writer& w, const SpineEntry& e) { model::write_record(w, kSpineEntry, e); }
void write_json(json::Writer& w, const ProjectManifest& m) { model::write_record(w, kManifest, m); }

// A new record table has to be added to this list as well; defining it above does not make it
// appear in the descriptions.
std::vector<model::RecordDescription> model::manifest_records() {
  return {kManifest.describe(), kAuthor.describe(), kSeries.describe(), kSpineEntry.describe()};
}

using Form = json::Writer::Form;

std::string to_pretty_json(const ProjectManifest& m) { return json::write_record(m, Form::Pretty); }
std::string to_compact_json(const ProjectManifest& m) {
  return json::write_record(m, Form::Compact);
}
std::string to_compact_json(const SpineEntry& e) { return json::write_record(e, Form::Compact); }
// A spine is a bare list and not a record with a key of its own, hence write_list; the result has
// the shape that spine_from_value takes once parsed.
std::string to_compact_json(const std::vector<SpineEntry>& spine) {
  return json::write_list(spine, Form::Compact);
}

// These names forward to the overloads above, so a change of form belongs there and reaches both
// ways of calling.
std::string manifest_to_pretty_json(const ProjectManifest& m) { return to_pretty_json(m); }
std::string manifest_to_json(const ProjectManifest& m) { return to_compact_json(m); }
std::string spine_entry_to_json(const SpineEntry& e) { return to_compact_json(e); }

}  // namespace korvi
