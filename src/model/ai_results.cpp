/*
 * Turns the saved AI results into JSON and back by way of two field tables, so reading, writing
 * and the record descriptions share one list of keys. JSON text and already parsed values come in
 * through the two ai_results_from functions, and the read_field overloads do the same for a nested
 * SavedResult. On the way out, the string functions choose the pretty or compact form, and
 * write_json takes the fields from the table.
 */
#include "model/ai_results.hpp"

#include "base/json_read.hpp"
#include "base/json_write.hpp"
#include "model/record_table.hpp"

namespace korvi {

using json::FieldRule;
using model::member;
using model::Use;
using Form = json::Writer::Form;

namespace {

// The three keys are required although the entry that holds them is optional: `blurb` may be
// missing, but a `blurb` object with just `content` is a fault.
const auto kSavedResult = model::make_table<SavedResult>(
    Use::ReadAndWritten, member<&SavedResult::content>("content", FieldRule::Required),
    member<&SavedResult::generated_at>("generatedAt", FieldRule::Required),
    member<&SavedResult::model>("model", FieldRule::Required));

// Nothing is required: an empty object or a short array is the empty record.
// A field that is none is left out, never written as null.
template <auto Member>
constexpr model::Field<AiResults> entry(std::string_view key) {
  return member<Member>(key, FieldRule::OptionalDefaulted, model::Written::LeftOutWhenNone);
}

// The order counts for the array form, where a value is known by its place: a new entry put before
// `genre` would take the element that existing arrays hold for `genre`.
const auto kAiResults = model::make_table<AiResults>(
    Use::ReadAndWritten, entry<&AiResults::blurb>("blurb"), entry<&AiResults::keywords>("keywords"),
    entry<&AiResults::categories>("categories"), entry<&AiResults::comps>("comps"),
    entry<&AiResults::sensitivity>("sensitivity"), entry<&AiResults::consistency>("consistency"),
    entry<&AiResults::bible_draft>("bibleDraft"), entry<&AiResults::timeline>("timeline"),
    entry<&AiResults::genre>("genre"), entry<&AiResults::themes>("themes"));

}  // namespace

// Both overloads use the same table, so a SavedResult follows the same rules whether it comes from
// text or from a parsed value.
bool read_field(json::TextReader& r, SavedResult& out) {
  return model::read_record(r, kSavedResult, out);
}
bool read_field(json::ValueReader& r, SavedResult& out) {
  return model::read_record(r, kSavedResult, out);
}

Result<AiResults> ai_results_from_json(std::string_view text) {
  return model::record_from_text(text, kAiResults);
}
Result<AiResults> ai_results_from_value(const json::Value& value) {
  return model::record_from_value(value, kAiResults);
}

void write_json(json::Writer& w, const SavedResult& s) { model::write_record(w, kSavedResult, s); }
void write_json(json::Writer& w, const AiResults& r) { model::write_record(w, kAiResults, r); }

std::vector<model::RecordDescription> model::ai_results_records() {
  return {kAiResults.describe(), kSavedResult.describe()};
}

std::string to_pretty_json(const AiResults& r) { return json::write_record(r, Form::Pretty); }
std::string to_compact_json(const AiResults& r) { return json::write_record(r, Form::Compact); }
std::string to_compact_json(const SavedResult& s) { return json::write_record(s, Form::Compact); }
std::string ai_results_to_pretty_json(const AiResults& r) { return to_pretty_json(r); }
std::string ai_results_to_json(const AiResults& r) { return to_compact_json(r); }
std::string saved_result_to_pretty_json(const SavedResult& s) {
  return json::write_record(s, Form::Pretty);
}
std::string saved_result_to_json(const SavedResult& s) { return to_compact_json(s); }

}  // namespace korvi
