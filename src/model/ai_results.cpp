#include "model/ai_results.hpp"

#include "base/json_read.hpp"
#include "base/json_write.hpp"

namespace korvi {

using json::FieldRule;
using json::field;
using Form = json::Writer::Form;

namespace {

const json::RecordSpec<SavedResult, 3> kSavedResult{
    "SavedResult",
    {{
        field<&SavedResult::content>("content", FieldRule::Required),
        field<&SavedResult::generated_at>("generatedAt", FieldRule::Required),
        field<&SavedResult::model>("model", FieldRule::Required),
    }}};

}  // namespace

bool read_field(json::TextReader& r, SavedResult& out) { return json::read_record(r, kSavedResult, out); }
bool read_field(json::ValueReader& r, SavedResult& out) { return json::read_record(r, kSavedResult, out); }

namespace {

// Nothing is required: an empty object or a short array is the empty record.
const json::RecordSpec<AiResults, 10> kAiResults{
    "AiResults",
    {{
        field<&AiResults::blurb>("blurb", FieldRule::OptionalDefaulted),
        field<&AiResults::keywords>("keywords", FieldRule::OptionalDefaulted),
        field<&AiResults::categories>("categories", FieldRule::OptionalDefaulted),
        field<&AiResults::comps>("comps", FieldRule::OptionalDefaulted),
        field<&AiResults::sensitivity>("sensitivity", FieldRule::OptionalDefaulted),
        field<&AiResults::consistency>("consistency", FieldRule::OptionalDefaulted),
        field<&AiResults::bible_draft>("bibleDraft", FieldRule::OptionalDefaulted),
        field<&AiResults::timeline>("timeline", FieldRule::OptionalDefaulted),
        field<&AiResults::genre>("genre", FieldRule::OptionalDefaulted),
        field<&AiResults::themes>("themes", FieldRule::OptionalDefaulted),
    }}};

void write_entry(json::Writer& w, std::string_view key, const std::optional<SavedResult>& entry) {
  if (!entry) return;  // left out, never null
  w.key(key);
  write_json(w, *entry);
}

}  // namespace

Result<AiResults> ai_results_from_json(std::string_view text) { return json::record_from_text(text, kAiResults); }
Result<AiResults> ai_results_from_value(const json::Value& value) {
  return json::record_from_value(value, kAiResults);
}

void write_json(json::Writer& w, const SavedResult& s) {
  w.begin_object();
  w.field_string("content", s.content);
  w.field_string("generatedAt", s.generated_at);
  w.field_string("model", s.model);
  json::end_pretty_object(w);
}

void write_json(json::Writer& w, const AiResults& r) {
  w.begin_object();
  write_entry(w, "blurb", r.blurb);
  write_entry(w, "keywords", r.keywords);
  write_entry(w, "categories", r.categories);
  write_entry(w, "comps", r.comps);
  write_entry(w, "sensitivity", r.sensitivity);
  write_entry(w, "consistency", r.consistency);
  write_entry(w, "bibleDraft", r.bible_draft);
  write_entry(w, "timeline", r.timeline);
  if (r.genre) w.field_string("genre", *r.genre);
  if (r.themes) w.field_string("themes", *r.themes);
  json::end_pretty_object(w);
}

std::string to_pretty_json(const AiResults& r) { return json::write_record(r, Form::Pretty); }
std::string to_compact_json(const AiResults& r) { return json::write_record(r, Form::Compact); }
std::string to_compact_json(const SavedResult& s) { return json::write_record(s, Form::Compact); }
std::string ai_results_to_pretty_json(const AiResults& r) { return to_pretty_json(r); }
std::string ai_results_to_json(const AiResults& r) { return to_compact_json(r); }
std::string saved_result_to_pretty_json(const SavedResult& s) { return json::write_record(s, Form::Pretty); }
std::string saved_result_to_json(const SavedResult& s) { return to_compact_json(s); }

}  // namespace korvi
