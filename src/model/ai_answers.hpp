#pragma once
// Answer records of the AI assistant, written once in compact form, and the
// payload of the "ai-progress" event.
#include <cstdint>
#include <string>
#include <vector>

#include "model/type_names.hpp"

namespace korvi {

namespace json {
class Writer;
}

// The answer of the six cost-estimate commands.
struct CostEstimate {
  std::uint64_t input_tokens = 0;            // `inputTokens`
  std::uint64_t output_tokens_estimate = 0;  // `outputTokensEstimate`
  std::uint64_t total_tokens = 0;            // `totalTokens`
  std::uint32_t llm_calls = 0;               // `llmCalls`
  double estimated_cost_usd = 0.0;           // `estimatedCostUsd`; not finite: null
  std::string cost_display;                  // `costDisplay`
  std::string explanation;
  bool needs_digest = false;  // `needsDigest`
};

// One section of the manuscript.
struct ChapterDigest {
  std::string file;
  std::string title;
  std::string entry_type;  // `entryType`: "front-matter", "chapter" or "back-matter"
  std::string text;
  std::uint64_t word_count = 0;      // `wordCount`
  std::uint64_t token_estimate = 0;  // `tokenEstimate`
};

// The answer of ai_manuscript_stats, and the AI assistant's view of a book.
struct ManuscriptDigest {
  std::vector<ChapterDigest> chapters;
  std::uint64_t total_words = 0;   // `totalWords`
  std::uint64_t total_tokens = 0;  // `totalTokens`
  bool needs_digest = false;       // `needsDigest`
  std::string full_text;           // `fullText`
};

// The answer of the text-producing AI commands.
struct AiTextResponse {
  std::string content;
};

// The answer of ai_generate_bible.
struct BibleDraftResult {
  std::string entities_json;  // `entitiesJson`: pretty JSON array text
  std::string summary;
  std::uint32_t entity_count = 0;  // `entityCount`
};

// One event of the story timeline.
struct TimelineEvent {
  std::string event;
  std::string story_time;             // `storyTime`
  std::uint32_t narrative_order = 0;  // `narrativeOrder`
  bool is_flashback = false;          // `isFlashback`
  std::vector<std::string> characters;
  std::string location;
  std::string significance = "medium";
  std::string quote;
  std::uint64_t chapter_index = 0;  // `chapterIndex`
  std::string chapter_title;        // `chapterTitle`
};

// The answer of ai_generate_timeline.
struct TimelineResult {
  std::vector<TimelineEvent> events;
  std::vector<std::string> chapter_titles;  // `chapterTitles`
};

// The payload of the "ai-progress" event.
struct AiProgress {
  std::uint32_t step = 0;  // counted from 1
  std::uint32_t total = 0;
  std::string message;
};

std::string cost_estimate_to_json(const CostEstimate& estimate);
std::string manuscript_digest_to_json(const ManuscriptDigest& digest);
std::string chapter_digest_to_json(const ChapterDigest& chapter);
std::string ai_text_response_to_json(const AiTextResponse& response);
std::string bible_draft_result_to_json(const BibleDraftResult& result);
std::string timeline_result_to_json(const TimelineResult& result);
// A list of events alone: the content of the saved timeline result.
std::string timeline_events_to_json(const std::vector<TimelineEvent>& events);
std::string ai_progress_to_json(const AiProgress& progress);

std::string to_compact_json(const CostEstimate& estimate);
std::string to_compact_json(const ManuscriptDigest& digest);
std::string to_compact_json(const ChapterDigest& chapter);
std::string to_compact_json(const AiTextResponse& response);
std::string to_compact_json(const BibleDraftResult& result);
std::string to_compact_json(const TimelineResult& result);
std::string to_compact_json(const TimelineEvent& event);
std::string to_compact_json(const std::vector<TimelineEvent>& events);
std::string to_compact_json(const AiProgress& progress);

void write_json(json::Writer& w, const CostEstimate& estimate);
void write_json(json::Writer& w, const ManuscriptDigest& digest);
void write_json(json::Writer& w, const ChapterDigest& chapter);
void write_json(json::Writer& w, const AiTextResponse& response);
void write_json(json::Writer& w, const BibleDraftResult& result);
void write_json(json::Writer& w, const TimelineResult& result);
void write_json(json::Writer& w, const TimelineEvent& event);
void write_json(json::Writer& w, const AiProgress& progress);

// The names the page knows these records by.
template <>
inline constexpr std::string_view model::record_name<CostEstimate> = "CostEstimate";
template <>
inline constexpr std::string_view model::record_name<ChapterDigest> = "ChapterDigest";
template <>
inline constexpr std::string_view model::record_name<ManuscriptDigest> = "ManuscriptDigest";
template <>
inline constexpr std::string_view model::record_name<AiTextResponse> = "AiTextResponse";
template <>
inline constexpr std::string_view model::record_name<BibleDraftResult> = "BibleDraftResult";
template <>
inline constexpr std::string_view model::record_name<TimelineEvent> = "TimelineEvent";
template <>
inline constexpr std::string_view model::record_name<TimelineResult> = "TimelineResult";
template <>
inline constexpr std::string_view model::record_name<AiProgress> = "AiProgress";

}  // namespace korvi
