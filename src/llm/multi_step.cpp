// The shared frame of the multi-step AI commands.
#include "llm/multi_step.hpp"

#include <limits>

#include "base/json_text.hpp"
#include "base/text_concat.hpp"
#include "llm/digest.hpp"
#include "llm/saved_results.hpp"
#include "llm/settings.hpp"

namespace korvi::llm {

Result<RunStart> start_run(std::string_view project_path, bool with_story_bible) {
  RunStart start;
  start.config = load_llm_config();
  auto digest = load_manuscript_digest(project_path);
  if (!digest.ok()) return digest.take_error();
  start.digest = std::move(digest).value();
  if (with_story_bible) {
    // Notes that cannot be listed only take the reference away; the review
    // itself can still be made.
    auto bible = story_bible_from_notes(project_path);
    if (bible.ok()) start.story_bible = std::move(bible).value();
  }
  return start;
}

void report_progress(const ProgressReport& progress, std::uint32_t step, std::uint32_t total,
                     std::string message) {
  if (progress) progress(AiProgress{step, total, std::move(message)});
}

Status for_each_chapter(const ProgressReport& progress, const std::vector<ChapterDigest>& chapters,
                        std::uint32_t total, std::string_view doing,
                        const std::function<Status(std::size_t, const ChapterDigest&)>& step) {
  for (std::size_t i = 0; i < chapters.size(); ++i) {
    report_progress(progress, step_count(i) + 1, total,
                    concat(doing, ": ", chapters[i].title, "..."));
    TRY(step(i, chapters[i]));
  }
  return {};
}

void store_run_result(std::string_view project_path,
                      const std::function<void(AiResults&)>& change) {
  (void)store_ai_results(project_path, change);
}

std::string string_member_or(const json::Value& element, std::string_view key,
                             std::string_view fallback) {
  const std::string* s = element.find_string(key);
  return s ? *s : std::string(fallback);
}

std::uint32_t step_count(std::size_t sections) {
  // A book never has four billion sections; clamp rather than wrap.
  constexpr std::size_t kMax = std::numeric_limits<std::uint32_t>::max() - 1;
  return static_cast<std::uint32_t>(sections < kMax ? sections : kMax);
}

}  // namespace korvi::llm
