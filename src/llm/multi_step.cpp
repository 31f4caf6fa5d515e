// The frame that runs a multi-step analysis from its record.
#include "llm/multi_step.hpp"

#include <limits>

#include "base/json_text.hpp"
#include "base/text_concat.hpp"
#include "llm/cost_estimate.hpp"
#include "llm/digest.hpp"
#include "llm/json_reply.hpp"
#include "llm/llm_client.hpp"
#include "llm/saved_results.hpp"
#include "llm/settings.hpp"

namespace korvi::llm {

namespace {

// Settings, digest and, when the record asks, the story-bible text.
Result<AnalysisRun> start_run(const Analysis& analysis, std::string_view project_path) {
  // Each part is made before the record: a TRY that returns from inside a
  // braced initialiser would leave the parts made before it undestroyed.
  LlmConfig config = load_llm_config();
  ManuscriptDigest digest = TRY(load_manuscript_digest(project_path));
  AnalysisRun run{analysis, std::move(config), std::move(digest)};
  if (analysis.with_story_bible) {
    // Notes that cannot be listed only take the reference away; the review
    // itself can still be made.
    auto bible = story_bible_from_notes(project_path);
    if (bible.ok()) run.story_bible = std::move(bible).value();
  }
  run.walks_sections =
      analysis.whole_book_step.empty() || exceeds_context_budget(run.digest, run.config.model);
  return run;
}

void report_progress(const ProgressReport& progress, std::uint32_t step, std::uint32_t total,
                     std::string message) {
  if (progress) progress(AiProgress{step, total, std::move(message)});
}

// One step a section, in book order: "{section_step}: {title}..." is told as
// step n + 1 of `total` before each, and the first step that fails ends the
// run with its error.
Status walk_sections(const AnalysisRun& run, const std::vector<ChapterDigest>& sections,
                     const ProgressReport& progress, std::uint32_t total,
                     const AnalysisSteps& steps) {
  for (std::size_t n = 0; n < sections.size(); ++n) {
    report_progress(progress, step_count(n) + 1, total,
                    concat(run.analysis.section_step, ": ", sections[n].title, "..."));
    TRY(steps.section(run, n, sections[n]));
  }
  return {};
}

}  // namespace

Result<std::string> AnalysisRun::ask_section(std::string_view user) const {
  return llm_complete(config, analysis.section_prompt, user);
}
Result<json::Value> AnalysisRun::ask_section_json(std::string_view user) const {
  return llm_complete_json(config, analysis.section_prompt, user);
}
Result<std::string> AnalysisRun::ask_final(std::string_view user) const {
  return llm_complete(config, analysis.final_prompt, user);
}
Result<json::Value> AnalysisRun::ask_final_json(std::string_view user) const {
  return llm_complete_json(config, analysis.final_prompt, user);
}

Result<std::string> run_analysis(const Analysis& analysis, const ProgressReport& progress,
                                 std::string_view project_path, const AnalysisSteps& steps) {
  const AnalysisRun run = TRY(start_run(analysis, project_path));
  if (run.walks_sections) {
    std::vector<ChapterDigest> chapters;
    if (analysis.sections == Sections::ChaptersOnly)
      chapters = select_chapter_sections(run.digest.chapters);
    const auto& sections =
        analysis.sections == Sections::ChaptersOnly ? chapters : run.digest.chapters;
    const bool has_final = !analysis.final_step.empty();
    const std::uint32_t total = step_count(sections.size()) + (has_final ? 1 : 0);
    TRY(walk_sections(run, sections, progress, total, steps));
    if (has_final) report_progress(progress, total, total, std::string(analysis.final_step));
  } else {
    report_progress(progress, 1, 1, std::string(analysis.whole_book_step));
  }
  std::string content = TRY(steps.finish(run));

  (void)store_ai_results(project_path, [&](AiResults& r) {
    r.*analysis.saved_entry = saved_result_new(content, run.config.model);
    if (steps.also_save) steps.also_save(r);
  });
  return content;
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
