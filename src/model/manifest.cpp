#include "model/manifest.hpp"

#include "base/json_read.hpp"
#include "base/json_write.hpp"

namespace korvi {

using json::FieldRule;
using json::field;

std::string default_language() { return "en"; }
std::string default_theme() { return "classic"; }

// --- reading ----------------------------------------------------------------

bool spine_entry_type_from_json(json::TextReader& reader, SpineEntryType& out) {
  return json::read_field(reader, out);
}

namespace {

const json::RecordSpec<Author, 2> kAuthor{
    "Author",
    {{
        field<&Author::name>("name", FieldRule::Required),
        field<&Author::bio>("bio", FieldRule::Defaulted),
    }}};

// `number` may be left out of an object, but the array form needs its element.
const json::RecordSpec<Series, 2> kSeries{
    "Series",
    {{
        field<&Series::name>("name", FieldRule::Required),
        field<&Series::number>("number", FieldRule::Optional),
    }}};

const json::RecordSpec<SpineEntry, 3> kSpineEntry{
    "SpineEntry",
    {{
        field<&SpineEntry::type>("type", FieldRule::Required),
        field<&SpineEntry::file>("file", FieldRule::Required),
        field<&SpineEntry::title>("title", FieldRule::Required),
    }}};

}  // namespace

bool read_field(json::TextReader& r, Author& out) { return json::read_record(r, kAuthor, out); }
bool read_field(json::ValueReader& r, Author& out) { return json::read_record(r, kAuthor, out); }
bool read_field(json::TextReader& r, Series& out) { return json::read_record(r, kSeries, out); }
bool read_field(json::ValueReader& r, Series& out) { return json::read_record(r, kSeries, out); }
bool read_field(json::TextReader& r, SpineEntry& out) { return json::read_record(r, kSpineEntry, out); }
bool read_field(json::ValueReader& r, SpineEntry& out) { return json::read_record(r, kSpineEntry, out); }

namespace {

const json::RecordSpec<ProjectManifest, 13> kManifest{
    "ProjectManifest",
    {{
        field<&ProjectManifest::version>("version", FieldRule::Required),
        field<&ProjectManifest::title>("title", FieldRule::Required),
        field<&ProjectManifest::subtitle>("subtitle", FieldRule::Defaulted),
        field<&ProjectManifest::author>("author", FieldRule::Required),
        field<&ProjectManifest::language>("language", FieldRule::Defaulted),
        field<&ProjectManifest::isbn>("isbn", FieldRule::Defaulted),
        field<&ProjectManifest::publisher>("publisher", FieldRule::Defaulted),
        field<&ProjectManifest::series>("series", FieldRule::OptionalDefaulted),
        field<&ProjectManifest::spine>("spine", FieldRule::Required),
        field<&ProjectManifest::theme>("theme", FieldRule::Defaulted),
        field<&ProjectManifest::trim_size>("trimSize", FieldRule::Defaulted),
        field<&ProjectManifest::created>("created", FieldRule::Required),
        field<&ProjectManifest::modified>("modified", FieldRule::Required),
    }}};

}  // namespace

Result<ProjectManifest> manifest_from_json(std::string_view text) { return json::record_from_text(text, kManifest); }

Result<ProjectManifest> manifest_from_value(const json::Value& value) {
  return json::record_from_value(value, kManifest);
}

Result<std::vector<SpineEntry>> spine_from_value(const json::Value& value) {
  return json::read_from_value<std::vector<SpineEntry>>(value);
}

Result<SpineEntry> spine_entry_from_value(const json::Value& value) {
  return json::record_from_value(value, kSpineEntry);
}

Result<SpineEntryType> spine_entry_type_from_value(const json::Value& value) {
  return json::read_from_value<SpineEntryType>(value);
}

// --- writing ----------------------------------------------------------------

void write_entry_type_field(json::Writer& w, std::string_view key, SpineEntryType type) {
  w.field_string(key, to_string(type));
}

void write_json(json::Writer& w, const Author& a) {
  w.begin_object();
  w.field_string("name", a.name);
  w.field_string("bio", a.bio);
  json::end_pretty_object(w);
}

void write_json(json::Writer& w, const Series& s) {
  w.begin_object();
  w.field_string("name", s.name);
  if (s.number) w.field_u64("number", *s.number);
  else w.field_null("number");
  json::end_pretty_object(w);
}

void write_json(json::Writer& w, const SpineEntry& e) {
  w.begin_object();
  write_entry_type_field(w, "type", e.type);
  w.field_string("file", e.file);
  w.field_string("title", e.title);
  json::end_pretty_object(w);
}

void write_json(json::Writer& w, const ProjectManifest& m) {
  w.begin_object();
  w.field_string("version", m.version);
  w.field_string("title", m.title);
  w.field_string("subtitle", m.subtitle);
  w.key("author");
  write_json(w, m.author);
  w.field_string("language", m.language);
  w.field_string("isbn", m.isbn);
  w.field_string("publisher", m.publisher);
  w.key("series");
  if (m.series) write_json(w, *m.series);
  else w.null();
  w.key("spine");
  json::write_list(w, m.spine);
  w.field_string("theme", m.theme);
  w.field_string("trimSize", m.trim_size);
  w.field_string("created", m.created);
  w.field_string("modified", m.modified);
  json::end_pretty_object(w);
}

using Form = json::Writer::Form;

std::string to_pretty_json(const ProjectManifest& m) { return json::write_record(m, Form::Pretty); }
std::string to_compact_json(const ProjectManifest& m) { return json::write_record(m, Form::Compact); }
std::string to_compact_json(const SpineEntry& e) { return json::write_record(e, Form::Compact); }
std::string to_compact_json(const std::vector<SpineEntry>& spine) { return json::write_list(spine, Form::Compact); }

std::string manifest_to_pretty_json(const ProjectManifest& m) { return to_pretty_json(m); }
std::string manifest_to_json(const ProjectManifest& m) { return to_compact_json(m); }
std::string spine_entry_to_json(const SpineEntry& e) { return to_compact_json(e); }

}  // namespace korvi
