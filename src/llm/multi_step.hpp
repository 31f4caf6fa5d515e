#pragma once
// The frame that the five multi-step AI commands share: settings loaded once,
// the manuscript digest (its error ends the run before anything is sent), the
// story-bible text for the three that use it, a progress report before every
// step, calls strictly one after another, and the save cycle only after the
// last call has succeeded. The first failing call's error text is the run's
// answer; nothing is saved then.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "base/json_value.hpp"
#include "base/result.hpp"
#include "model/ai_answers.hpp"
#include "model/ai_results.hpp"
#include "model/llm_config.hpp"

namespace korvi::llm {

// Told before each step starts; it must not stop the run (a listener that
// fails is the caller's affair).
using ProgressReport = std::function<void(const AiProgress&)>;

// What a run starts from.
struct RunStart {
  LlmConfig config;
  ManuscriptDigest digest;
  std::string story_bible;  // empty when not asked for or when the notes cannot be read
};

// Settings, digest and, when asked, the story-bible text.
Result<RunStart> start_run(std::string_view project_path, bool with_story_bible);

// Sends {step, total, message} when someone listens.
void report_progress(const ProgressReport& progress, std::uint32_t step, std::uint32_t total,
                     std::string message);

// One step a chapter, in book order: "{doing}: {title}..." is told as step
// i + 1 of `total` before each, and the first step that fails ends the run
// with its error.
Status for_each_chapter(const ProgressReport& progress, const std::vector<ChapterDigest>& chapters,
                        std::uint32_t total, std::string_view doing,
                        const std::function<Status(std::size_t, const ChapterDigest&)>& step);

// The save cycle after a successful run; a results file that cannot be
// written does not change the answer, so its error is dropped here.
void store_run_result(std::string_view project_path, const std::function<void(AiResults&)>& change);

// The string under `key` of a reply element, or `fallback` when the element is
// no object, lacks the key or holds another type there.
std::string string_member_or(const json::Value& element, std::string_view key,
                             std::string_view fallback);

// The number of sections as a step count.
std::uint32_t step_count(std::size_t sections);

}  // namespace korvi::llm
