#pragma once
// The five multi-step AI commands and the user messages they build. Each
// runs its analysis record (analysis.hpp) through the frame they share
// (multi_step.hpp) and answers its result or the first error text.
#include <string>
#include <string_view>
#include <vector>

#include "base/result.hpp"
#include "llm/multi_step.hpp"
#include "model/ai_answers.hpp"

namespace korvi::llm {

// Back-cover copy from the whole text, or from per-section summaries when the
// book exceeds the model's context budget. Saves `blurb` and `genre`.
Result<AiTextResponse> ai_generate_blurb_from_manuscript(const ProgressReport& progress,
                                                         std::string_view project_path,
                                                         std::string_view genre);
std::string build_blurb_manuscript_prompt(std::string_view manuscript, std::string_view genre,
                                          std::string_view story_bible);

// A sensitivity review per section, then one synthesised report. Saves `sensitivity`.
Result<AiTextResponse> ai_sensitivity_read(const ProgressReport& progress,
                                           std::string_view project_path);
std::string build_sensitivity_chapter_prompt(std::string_view title, std::string_view text,
                                             std::string_view story_bible);
std::string build_sensitivity_synthesis_prompt(const std::vector<std::string>& reports);

// Continuity: a facts ledger carried from section to section, contradictions
// collected, one report at the end (a fixed one when nothing was found).
// Saves `consistency`.
Result<AiTextResponse> ai_consistency_check(const ProgressReport& progress,
                                            std::string_view project_path);
std::string build_consistency_chapter_prompt(std::string_view title, std::string_view text,
                                             std::string_view ledger, std::string_view story_bible);
std::string build_consistency_synthesis_prompt(std::string_view log,
                                               const std::vector<std::string>& titles);

// Named entities per section, consolidated into story-bible entries. Saves
// `bibleDraft` (the entries as pretty JSON).
Result<BibleDraftResult> ai_generate_bible(const ProgressReport& progress,
                                           std::string_view project_path);
std::string build_bible_extraction_prompt(std::string_view title, std::string_view text,
                                          std::string_view known_entities);

// The story's events, one call per chapter-type section, no final call. Saves
// `timeline` (the events as a compact JSON array).
Result<TimelineResult> ai_generate_timeline(const ProgressReport& progress,
                                            std::string_view project_path);
// The string elements of an array, in order.
std::vector<std::string> collect_string_items(const json::Array& items);
// One event of a chapter's reply; a value of the wrong type counts as absent.
TimelineEvent timeline_event_from_reply(const json::Value& element, std::uint64_t chapter_index,
                                        std::string_view chapter_title);

}  // namespace korvi::llm
