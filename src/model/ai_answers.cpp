/*
 * Turns the answer records of the AI commands into compact JSON. Each record type has one table
 * that pairs its C++ members with their JSON names, and the write_json overload for that type
 * passes the table to the shared record writer. The to_compact_json overloads choose the compact
 * form, and the functions with a type in their name simply forward to them. The same tables also
 * produce the record descriptions, so what is written and what is described come from one source.
 */
#include "model/ai_answers.hpp"

#include "base/json_write.hpp"
#include "model/record_table.hpp"

namespace korvi {

using Form = json::Writer::Form;

using model::answer;
using model::Use;

namespace {

// The quoted strings are the names in the JSON, independent of the C++ ones:
// output_tokens_estimate goes out as "outputTokensEstimate". Renaming a member here is harmless to
// readers of the JSON, while changing a string changes what they receive.
const auto kCostEstimate = model::make_table<CostEstimate>(
    Use::Answer, answer<&CostEstimate::input_tokens>("inputTokens"),
    answer<&CostEstimate::output_tokens_estimate>("outputTokensEstimate"),
    answer<&CostEstimate::total_tokens>("totalTokens"),
    answer<&CostEstimate::llm_calls>("llmCalls"),
    answer<&CostEstimate::estimated_cost_usd>("estimatedCostUsd"),
    answer<&CostEstimate::cost_display>("costDisplay"),
    answer<&CostEstimate::explanation>("explanation"),
    answer<&CostEstimate::needs_digest>("needsDigest"));

const auto kChapterDigest = model::make_table<ChapterDigest>(
    Use::Answer, answer<&ChapterDigest::file>("file"), answer<&ChapterDigest::title>("title"),
    answer<&ChapterDigest::entry_type>("entryType"), answer<&ChapterDigest::text>("text"),
    answer<&ChapterDigest::word_count>("wordCount"),
    answer<&ChapterDigest::token_estimate>("tokenEstimate"));

// The chapters member holds ChapterDigest records, which have a table of their own, so a change to
// kChapterDigest also shows inside every manuscript digest.
const auto kManuscriptDigest = model::make_table<ManuscriptDigest>(
    Use::Answer, answer<&ManuscriptDigest::chapters>("chapters"),
    answer<&ManuscriptDigest::total_words>("totalWords"),
    answer<&ManuscriptDigest::total_tokens>("totalTokens"),
    answer<&ManuscriptDigest::needs_digest>("needsDigest"),
    answer<&ManuscriptDigest::full_text>("fullText"));

// A record with one member still goes out as an object, {"content": "..."}, not as a bare string.
const auto kAiTextResponse =
    model::make_table<AiTextResponse>(Use::Answer, answer<&AiTextResponse::content>("content"));

const auto kBibleDraftResult = model::make_table<BibleDraftResult>(
    Use::Answer, answer<&BibleDraftResult::entities_json>("entitiesJson"),
    answer<&BibleDraftResult::summary>("summary"),
    answer<&BibleDraftResult::entity_count>("entityCount"));

// The first eight names are also the ones timeline_event_from_reply looks up in the model's reply,
// but that function spells them out itself, so renaming one here does not rename it there. The two
// chapter members are filled in by the program.
const auto kTimelineEvent = model::make_table<TimelineEvent>(
    Use::Answer, answer<&TimelineEvent::event>("event"),
    answer<&TimelineEvent::story_time>("storyTime"),
    answer<&TimelineEvent::narrative_order>("narrativeOrder"),
    answer<&TimelineEvent::is_flashback>("isFlashback"),
    answer<&TimelineEvent::characters>("characters"), answer<&TimelineEvent::location>("location"),
    answer<&TimelineEvent::significance>("significance"), answer<&TimelineEvent::quote>("quote"),
    answer<&TimelineEvent::chapter_index>("chapterIndex"),
    answer<&TimelineEvent::chapter_title>("chapterTitle"));

// Chapter titles travel beside the events, so a chapter without events can still be shown.
const auto kTimelineResult =
    model::make_table<TimelineResult>(Use::Answer, answer<&TimelineResult::events>("events"),
                                      answer<&TimelineResult::chapter_titles>("chapterTitles"));

const auto kAiProgress = model::make_table<AiProgress>(
    Use::Answer, answer<&AiProgress::step>("step"), answer<&AiProgress::total>("total"),
    answer<&AiProgress::message>("message"));

}  // namespace

// The overloads differ only in the record type, which selects the table. A new answer record needs
// a table, an overload here and an entry in ai_answer_records.
void write_json(json::Writer& w, const CostEstimate& e) {
  model::write_record(w, kCostEstimate, e);
}
void write_json(json::Writer& w, const ChapterDigest& c) {
  model::write_record(w, kChapterDigest, c);
}
void write_json(json::Writer& w, const ManuscriptDigest& d) {
  model::write_record(w, kManuscriptDigest, d);
}
void write_json(json::Writer& w, const AiTextResponse& r) {
  model::write_record(w, kAiTextResponse, r);
}
void write_json(json::Writer& w, const BibleDraftResult& r) {
  model::write_record(w, kBibleDraftResult, r);
}
// Needed apart from the TimelineResult overload because events are also written as a list of their
// own, without the surrounding result.
void write_json(json::Writer& w, const TimelineEvent& e) {
  model::write_record(w, kTimelineEvent, e);
}
void write_json(json::Writer& w, const TimelineResult& r) {
  model::write_record(w, kTimelineResult, r);
}
void write_json(json::Writer& w, const AiProgress& p) { model::write_record(w, kAiProgress, p); }

// This list is kept by hand: a table added above is not described until it is named here as well.
// It currently holds all eight tables.
std::vector<model::RecordDescription> model::ai_answer_records() {
  return {kCostEstimate.describe(),   kManuscriptDigest.describe(), kChapterDigest.describe(),
          kAiTextResponse.describe(), kBibleDraftResult.describe(), kTimelineEvent.describe(),
          kTimelineResult.describe(), kAiProgress.describe()};
}

std::string to_compact_json(const CostEstimate& e) { return json::write_record(e, Form::Compact); }
std::string to_compact_json(const ManuscriptDigest& d) {
  return json::write_record(d, Form::Compact);
}
std::string to_compact_json(const ChapterDigest& c) { return json::write_record(c, Form::Compact); }
std::string to_compact_json(const AiTextResponse& r) {
  return json::write_record(r, Form::Compact);
}
std::string to_compact_json(const BibleDraftResult& r) {
  return json::write_record(r, Form::Compact);
}
std::string to_compact_json(const TimelineResult& r) {
  return json::write_record(r, Form::Compact);
}
std::string to_compact_json(const TimelineEvent& e) { return json::write_record(e, Form::Compact); }
// Gives a bare array of events, with no object around it and no chapter titles list; an empty list
// gives an empty array.
std::string to_compact_json(const std::vector<TimelineEvent>& list) {
  return json::write_list(list, Form::Compact);
}
std::string to_compact_json(const AiProgress& p) { return json::write_record(p, Form::Compact); }

// From here on, plain names for callers that want the type spelled out; each one only forwards, so
// the output form is decided in to_compact_json alone.
std::string cost_estimate_to_json(const CostEstimate& e) { return to_compact_json(e); }
std::string manuscript_digest_to_json(const ManuscriptDigest& d) { return to_compact_json(d); }
std::string chapter_digest_to_json(const ChapterDigest& c) { return to_compact_json(c); }
std::string ai_text_response_to_json(const AiTextResponse& r) { return to_compact_json(r); }
std::string bible_draft_result_to_json(const BibleDraftResult& r) { return to_compact_json(r); }
std::string timeline_result_to_json(const TimelineResult& r) { return to_compact_json(r); }
// The timeline extraction uses this form for the text its finish step returns, so a changed event
// name alters that text as well as the TimelineResult answer.
std::string timeline_events_to_json(const std::vector<TimelineEvent>& list) {
  return to_compact_json(list);
}
std::string ai_progress_to_json(const AiProgress& p) { return to_compact_json(p); }

}  // namespace korvi
