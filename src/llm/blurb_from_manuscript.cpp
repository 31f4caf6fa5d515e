// Blurb from the manuscript: the whole text in one call when it fits the
// model's budget, else a summary per section first.
#include "base/text_concat.hpp"
#include "llm/cost_estimate.hpp"
#include "llm/llm_client.hpp"
#include "llm/multi_step_commands.hpp"
#include "llm/multi_step_prompts.hpp"
#include "llm/saved_results.hpp"

namespace korvi::llm {

std::string build_blurb_manuscript_prompt(std::string_view manuscript, std::string_view genre,
                                          std::string_view story_bible) {
  std::string out = concat("Genre: ", genre, "\n\n");
  if (!story_bible.empty()) out += concat("## Story Bible\n", story_bible, "\n\n");
  out += concat("## Full Manuscript\n\n", manuscript);
  return out;
}

Result<AiTextResponse> ai_generate_blurb_from_manuscript(const ProgressReport& progress,
                                                         std::string_view project_path,
                                                         std::string_view genre) {
  auto start = start_run(project_path, true);
  if (!start.ok()) return start.take_error();
  // Plain references, not a structured binding: the lambdas below use them,
  // and clang 14 cannot capture a binding.
  const LlmConfig& config = start->config;
  const ManuscriptDigest& digest = start->digest;
  const std::string& story_bible = start->story_bible;
  const auto& sections = digest.chapters;

  std::string manuscript;
  if (estimate_ai_cost(digest, config.model, "blurb").needs_digest) {
    const std::uint32_t total = step_count(sections.size()) + 1;
    Status chapters = for_each_chapter(
        progress, sections, total, "Summarising chapter",
        [&](std::size_t i, const ChapterDigest& s) -> Status {
          const std::string summary = TRY(llm_complete(
              config, kChapterSummaryPrompt, concat("Chapter: \"", s.title, "\"\n\n", s.text)));
          if (i) manuscript += "\n\n";
          manuscript += concat("## ", s.title, "\n", summary);
          return {};
        });
    if (!chapters.ok()) return chapters.take_error();
    report_progress(progress, total, total, "Generating blurb from chapter digests...");
  } else {
    report_progress(progress, 1, 1, "Reading manuscript and generating blurb...");
    manuscript = digest.full_text;
  }

  auto reply = llm_complete(config, kBlurbFromManuscriptPrompt,
                            build_blurb_manuscript_prompt(manuscript, genre, story_bible));
  if (!reply.ok()) return reply.take_error();
  store_run_result(project_path, [&](AiResults& r) {
    r.blurb = saved_result_new(*reply, config.model);
    r.genre = std::string(genre);
  });
  return AiTextResponse{std::move(reply).value()};
}

}  // namespace korvi::llm
