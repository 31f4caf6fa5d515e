#pragma once
// The frame that runs a multi-step analysis from its record (analysis.hpp):
// settings loaded once, the manuscript digest (its error ends the run before
// anything is sent), the story-bible text when the record asks for it, a
// progress report before every step, calls strictly one after another, and
// the save cycle of the record's entry only after the last call has
// succeeded. The first failing call's error text is the run's answer; nothing
// is saved then. The run file gives only its own part: the user message of
// each call and what it makes of the replies.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "base/json_value.hpp"
#include "base/result.hpp"
#include "llm/analysis.hpp"
#include "model/ai_answers.hpp"
#include "model/ai_results.hpp"
#include "model/llm_config.hpp"

namespace korvi::llm {

// Told before each step starts; it must not stop the run (a listener that
// fails is the caller's affair).
using ProgressReport = std::function<void(const AiProgress&)>;

// What a run's steps have at hand.
struct AnalysisRun {
  const Analysis& analysis;
  LlmConfig config = {};
  ManuscriptDigest digest = {};
  std::string story_bible = {};  // empty when not asked for or when the notes cannot be read
  // False when the book fits the model's budget and the record then skips
  // the sections (see Analysis::whole_book_step).
  bool walks_sections = true;

  // One call under the record's section prompt or final prompt.
  Result<std::string> ask_section(std::string_view user) const;
  Result<json::Value> ask_section_json(std::string_view user) const;
  Result<std::string> ask_final(std::string_view user) const;
  Result<json::Value> ask_final_json(std::string_view user) const;
};

// The part of a run that is its own.
struct AnalysisSteps {
  // One section's call and what its reply adds to the run; `n` counts the
  // walked sections from 0.
  std::function<Status(const AnalysisRun& run, std::size_t n, const ChapterDigest& section)>
      section = {};
  // The content of the saved entry: the final call's reply, or what the run
  // makes without one.
  std::function<Result<std::string>(const AnalysisRun& run)> finish = {};
  // Anything besides the record's entry that a successful run saves.
  std::function<void(AiResults&)> also_save = {};
};

// Runs `analysis` over the project's book and answers the saved content. A
// results file that cannot be written does not change the answer.
Result<std::string> run_analysis(const Analysis& analysis, const ProgressReport& progress,
                                 std::string_view project_path, const AnalysisSteps& steps);

// The string under `key` of a reply element, or `fallback` when the element is
// no object, lacks the key or holds another type there.
std::string string_member_or(const json::Value& element, std::string_view key,
                             std::string_view fallback);

// The number of sections as a step count.
std::uint32_t step_count(std::size_t sections);

}  // namespace korvi::llm
