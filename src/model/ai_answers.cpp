#include "model/ai_answers.hpp"

#include "base/json_write.hpp"

namespace korvi {

using Form = json::Writer::Form;

void write_json(json::Writer& w, const CostEstimate& e) {
  w.begin_object();
  w.field_u64("inputTokens", e.input_tokens);
  w.field_u64("outputTokensEstimate", e.output_tokens_estimate);
  w.field_u64("totalTokens", e.total_tokens);
  w.field_u64("llmCalls", e.llm_calls);
  w.field_f64("estimatedCostUsd", e.estimated_cost_usd);
  w.field_string("costDisplay", e.cost_display);
  w.field_string("explanation", e.explanation);
  w.field_bool("needsDigest", e.needs_digest);
  w.end_object();
}

void write_json(json::Writer& w, const ChapterDigest& c) {
  w.begin_object();
  w.field_string("file", c.file);
  w.field_string("title", c.title);
  w.field_string("entryType", c.entry_type);
  w.field_string("text", c.text);
  w.field_u64("wordCount", c.word_count);
  w.field_u64("tokenEstimate", c.token_estimate);
  w.end_object();
}

void write_json(json::Writer& w, const ManuscriptDigest& d) {
  w.begin_object();
  w.key("chapters");
  json::write_list(w, d.chapters);
  w.field_u64("totalWords", d.total_words);
  w.field_u64("totalTokens", d.total_tokens);
  w.field_bool("needsDigest", d.needs_digest);
  w.field_string("fullText", d.full_text);
  w.end_object();
}

void write_json(json::Writer& w, const AiTextResponse& r) {
  w.begin_object();
  w.field_string("content", r.content);
  w.end_object();
}

void write_json(json::Writer& w, const BibleDraftResult& r) {
  w.begin_object();
  w.field_string("entitiesJson", r.entities_json);
  w.field_string("summary", r.summary);
  w.field_u64("entityCount", r.entity_count);
  w.end_object();
}

void write_json(json::Writer& w, const TimelineEvent& e) {
  w.begin_object();
  w.field_string("event", e.event);
  w.field_string("storyTime", e.story_time);
  w.field_u64("narrativeOrder", e.narrative_order);
  w.field_bool("isFlashback", e.is_flashback);
  w.key("characters");
  json::write_string_list(w, e.characters);
  w.field_string("location", e.location);
  w.field_string("significance", e.significance);
  w.field_string("quote", e.quote);
  w.field_u64("chapterIndex", e.chapter_index);
  w.field_string("chapterTitle", e.chapter_title);
  w.end_object();
}

void write_json(json::Writer& w, const TimelineResult& r) {
  w.begin_object();
  w.key("events");
  json::write_list(w, r.events);
  w.key("chapterTitles");
  json::write_string_list(w, r.chapter_titles);
  w.end_object();
}

void write_json(json::Writer& w, const AiProgress& p) {
  w.begin_object();
  w.field_u64("step", p.step);
  w.field_u64("total", p.total);
  w.field_string("message", p.message);
  w.end_object();
}

std::string to_compact_json(const CostEstimate& e) { return json::write_record(e, Form::Compact); }
std::string to_compact_json(const ManuscriptDigest& d) { return json::write_record(d, Form::Compact); }
std::string to_compact_json(const ChapterDigest& c) { return json::write_record(c, Form::Compact); }
std::string to_compact_json(const AiTextResponse& r) { return json::write_record(r, Form::Compact); }
std::string to_compact_json(const BibleDraftResult& r) { return json::write_record(r, Form::Compact); }
std::string to_compact_json(const TimelineResult& r) { return json::write_record(r, Form::Compact); }
std::string to_compact_json(const TimelineEvent& e) { return json::write_record(e, Form::Compact); }
std::string to_compact_json(const std::vector<TimelineEvent>& list) { return json::write_list(list, Form::Compact); }
std::string to_compact_json(const AiProgress& p) { return json::write_record(p, Form::Compact); }

std::string cost_estimate_to_json(const CostEstimate& e) { return to_compact_json(e); }
std::string manuscript_digest_to_json(const ManuscriptDigest& d) { return to_compact_json(d); }
std::string chapter_digest_to_json(const ChapterDigest& c) { return to_compact_json(c); }
std::string ai_text_response_to_json(const AiTextResponse& r) { return to_compact_json(r); }
std::string bible_draft_result_to_json(const BibleDraftResult& r) { return to_compact_json(r); }
std::string timeline_result_to_json(const TimelineResult& r) { return to_compact_json(r); }
std::string timeline_events_to_json(const std::vector<TimelineEvent>& list) { return to_compact_json(list); }
std::string ai_progress_to_json(const AiProgress& p) { return to_compact_json(p); }

}  // namespace korvi
