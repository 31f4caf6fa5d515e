/*
 * Reads snippets and writes them, in full or as summaries, with tables deciding the keys, their
 * order and their rules. The writer's form matters for one value: pretty output holds the default
 * of the built-in flag, while compact output carries the record's own. The string functions with
 * different names share these two paths.
 */
#include "model/snippet.hpp"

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

// Files never mark a snippet as built in: built-ins live only in memory.
const auto kSnippet = model::make_table<Snippet>(
    Use::ReadAndWritten, member<&Snippet::id>("id", FieldRule::Required),
    member<&Snippet::title>("title", FieldRule::Required),
    member<&Snippet::category>("category", FieldRule::Required),
    member<&Snippet::description>("description", FieldRule::Defaulted),
    member<&Snippet::content>("content", FieldRule::Required),
    member<&Snippet::target>("target", FieldRule::Defaulted),
    member<&Snippet::created>("created", FieldRule::Required),
    member<&Snippet::modified>("modified", FieldRule::Required),
    member<&Snippet::built_in>("builtIn", FieldRule::Defaulted, model::Written::DefaultInFile));

// Content and created have no entry, so the summaries stay free of snippet bodies. The entries
// have no reader functions, so the table can be written and described but not read with.
const auto kSnippetSummary = model::make_table<SnippetSummary>(
    Use::Answer, answer<&SnippetSummary::id>("id"), answer<&SnippetSummary::title>("title"),
    answer<&SnippetSummary::category>("category"),
    answer<&SnippetSummary::description>("description"), answer<&SnippetSummary::target>("target"),
    answer<&SnippetSummary::modified>("modified"), answer<&SnippetSummary::built_in>("builtIn"));

}  // namespace

// The values are matched to members by position, so this order must follow SnippetSummary's
// declaration; two swapped members of one type would still compile.
SnippetSummary snippet_summary(const Snippet& s) {
  return SnippetSummary{s.id, s.title, s.category, s.description, s.target, s.modified, s.built_in};
}

Result<Snippet> snippet_from_json(std::string_view text) {
  return model::record_from_text(text, kSnippet);
}
Result<SnippetCategory> snippet_category_from_value(const json::Value& value) {
  return json::read_from_value<SnippetCategory>(value);
}

bool snippet_category_from_json(json::TextReader& reader, SnippetCategory& out) {
  return json::read_field(reader, out);
}

// Writes the flag as given in either form, past the table's rule for files, so a caller with a
// pretty writer has to pass the value it wants stored.
void write_snippet_builtin_field(json::Writer& w, bool built_in) {
  w.field_bool("builtIn", built_in);
}

void write_json(json::Writer& w, const Snippet& s) { model::write_record(w, kSnippet, s); }
void write_json(json::Writer& w, const SnippetSummary& s) {
  model::write_record(w, kSnippetSummary, s);
}

// With built_in true, write_member sees a pretty writer and puts the default of the member's type
// under builtIn, false for a bool; snippet_to_json writes true for the same snippet.
std::string snippet_to_pretty_json(const Snippet& s) { return json::write_record(s, Form::Pretty); }

std::vector<model::RecordDescription> model::snippet_records() {
  return {kSnippet.describe(), kSnippetSummary.describe()};
}

std::string snippet_to_json(const Snippet& s) { return json::write_record(s, Form::Compact); }
std::string to_pretty_json(const Snippet& s) { return snippet_to_pretty_json(s); }
std::string to_compact_json(const Snippet& s) { return snippet_to_json(s); }
std::string to_compact_json(const SnippetSummary& s) {
  return json::write_record(s, Form::Compact);
}
std::string to_compact_json(const std::vector<SnippetSummary>& list) {
  return json::write_list(list, Form::Compact);
}
// Gives the same text as snippet_summaries_to_json, since both forward to the compact list writer.
std::string snippet_list_to_json(const std::vector<SnippetSummary>& list) {
  return to_compact_json(list);
}
std::string snippet_summaries_to_json(const std::vector<SnippetSummary>& list) {
  return to_compact_json(list);
}

}  // namespace korvi
