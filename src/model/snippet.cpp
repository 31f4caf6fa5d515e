#include "model/snippet.hpp"

#include "base/json_read.hpp"
#include "base/json_write.hpp"

namespace korvi {

using json::FieldRule;
using json::field;
using Form = json::Writer::Form;

namespace {

const json::RecordSpec<Snippet, 9> kSnippet{
    "Snippet",
    {{
        field<&Snippet::id>("id", FieldRule::Required),
        field<&Snippet::title>("title", FieldRule::Required),
        field<&Snippet::category>("category", FieldRule::Required),
        field<&Snippet::description>("description", FieldRule::Defaulted),
        field<&Snippet::content>("content", FieldRule::Required),
        field<&Snippet::target>("target", FieldRule::Defaulted),
        field<&Snippet::created>("created", FieldRule::Required),
        field<&Snippet::modified>("modified", FieldRule::Required),
        field<&Snippet::built_in>("builtIn", FieldRule::Defaulted),
    }}};

// The members of both forms; the file passes false for `builtIn`.
void write_snippet(json::Writer& w, const Snippet& s, bool built_in) {
  w.begin_object();
  w.field_string("id", s.id);
  w.field_string("title", s.title);
  w.field_string("category", to_string(s.category));
  w.field_string("description", s.description);
  json::write_document_field(w, "content", s.content);
  write_entry_type_field(w, "target", s.target);
  w.field_string("created", s.created);
  w.field_string("modified", s.modified);
  write_snippet_builtin_field(w, built_in);
  json::end_pretty_object(w);
}

}  // namespace

SnippetSummary snippet_summary(const Snippet& s) {
  return SnippetSummary{s.id, s.title, s.category, s.description, s.target, s.modified, s.built_in};
}

Result<Snippet> snippet_from_json(std::string_view text) { return json::record_from_text(text, kSnippet); }
Result<Snippet> snippet_from_value(const json::Value& value) { return json::record_from_value(value, kSnippet); }

Result<SnippetCategory> snippet_category_from_value(const json::Value& value) {
  return json::read_from_value<SnippetCategory>(value);
}

bool snippet_category_from_json(json::TextReader& reader, SnippetCategory& out) {
  return json::read_field(reader, out);
}

void write_snippet_builtin_field(json::Writer& w, bool built_in) { w.field_bool("builtIn", built_in); }

void write_json(json::Writer& w, const Snippet& s) { write_snippet(w, s, s.built_in); }

void write_json(json::Writer& w, const SnippetSummary& s) {
  w.begin_object();
  w.field_string("id", s.id);
  w.field_string("title", s.title);
  w.field_string("category", to_string(s.category));
  w.field_string("description", s.description);
  write_entry_type_field(w, "target", s.target);
  w.field_string("modified", s.modified);
  w.field_bool("builtIn", s.built_in);
  json::end_pretty_object(w);
}

std::string snippet_to_pretty_json(const Snippet& s) {
  // Files never mark a snippet as built in: built-ins live only in memory.
  json::Writer w(Form::Pretty);
  write_snippet(w, s, false);
  return w.take();
}

std::string snippet_to_json(const Snippet& s) { return json::write_record(s, Form::Compact); }
std::string to_pretty_json(const Snippet& s) { return snippet_to_pretty_json(s); }
std::string to_compact_json(const Snippet& s) { return snippet_to_json(s); }
std::string to_compact_json(const SnippetSummary& s) { return json::write_record(s, Form::Compact); }
std::string to_compact_json(const std::vector<SnippetSummary>& list) { return json::write_list(list, Form::Compact); }
std::string snippet_list_to_json(const std::vector<SnippetSummary>& list) { return to_compact_json(list); }
std::string snippet_summaries_to_json(const std::vector<SnippetSummary>& list) { return to_compact_json(list); }

}  // namespace korvi
