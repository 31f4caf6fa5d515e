// Sensitivity read: one review per section against the story bible, then one
// report synthesised from all of them.
#include <string>

#include "base/text_concat.hpp"
#include "llm/llm_client.hpp"
#include "llm/multi_step_commands.hpp"
#include "llm/multi_step_prompts.hpp"
#include "llm/saved_results.hpp"

namespace korvi::llm {

namespace {

constexpr std::string_view kStoryBibleIntro =
    "## Story Bible \xE2\x80\x94 Character & World Reference\nThe author has defined the following "
    "characters, "
    "locations, and world details. Use these as the INTENDED identities and backgrounds when "
    "evaluating "
    "representation in the chapter text.\n\n";
constexpr std::string_view kSynthesisIntro =
    "Below are the per-chapter sensitivity analysis reports. Synthesise them into a single final "
    "report following "
    "the format described in your instructions.\n\n---\n\n";

}  // namespace

std::string build_sensitivity_chapter_prompt(std::string_view title, std::string_view text,
                                             std::string_view story_bible) {
  std::string out;
  if (!story_bible.empty()) out = concat(kStoryBibleIntro, story_bible, "\n\n---\n\n");
  out += concat("## Chapter to Analyse: \"", title, "\"\n\n", text);
  return out;
}

std::string build_sensitivity_synthesis_prompt(const std::vector<std::string>& reports) {
  std::string out(kSynthesisIntro);
  // Numbered by position among all sections, front and back matter included.
  for (std::size_t i = 0; i < reports.size(); ++i) {
    out += concat("### Chapter ", std::to_string(i + 1), " Analysis Report\n\n", reports[i],
                  "\n\n---\n\n");
  }
  out += "Now write the synthesised final sensitivity report.";
  return out;
}

Result<AiTextResponse> ai_sensitivity_read(const ProgressReport& progress,
                                           std::string_view project_path) {
  auto start = start_run(project_path, true);
  if (!start.ok()) return start.take_error();
  // Plain references, not a structured binding: the lambdas below use them,
  // and clang 14 cannot capture a binding.
  const LlmConfig& config = start->config;
  const ManuscriptDigest& digest = start->digest;
  const std::string& story_bible = start->story_bible;
  const auto& sections = digest.chapters;
  const std::uint32_t total = step_count(sections.size()) + 1;

  std::vector<std::string> reports;
  Status chapters = for_each_chapter(
      progress, sections, total, "Analysing chapter",
      [&](std::size_t, const ChapterDigest& s) -> Status {
        reports.push_back(
            TRY(llm_complete(config, kSensitivityChapterPrompt,
                             build_sensitivity_chapter_prompt(s.title, s.text, story_bible))));
        return {};
      });
  if (!chapters.ok()) return chapters.take_error();

  report_progress(progress, total, total, "Compiling final sensitivity report...");
  auto reply = llm_complete(config, kSensitivitySynthesisPrompt,
                            build_sensitivity_synthesis_prompt(reports));
  if (!reply.ok()) return reply.take_error();
  store_run_result(project_path,
                   [&](AiResults& r) { r.sensitivity = saved_result_new(*reply, config.model); });
  return AiTextResponse{std::move(reply).value()};
}

}  // namespace korvi::llm
