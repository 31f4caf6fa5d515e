// Blurb from the manuscript: the whole text in one call when it fits the
// model's budget, else a summary per section first.
#include <algorithm>
#include <string>

#include "base/text_concat.hpp"
#include "llm/multi_step_commands.hpp"
#include "llm/multi_step_prompts.hpp"

namespace korvi::llm {

namespace {

// Above the budget each section is summarised first, and counts at most the
// whole budget.
EstimateFigures blurb_figures(const ManuscriptDigest& digest, std::uint64_t context_budget) {
  const std::uint64_t S = digest.chapters.size();
  const std::uint64_t P = digest.total_tokens;
  const std::string words = std::to_string(digest.total_words);
  // A book exactly as large as the budget still counts as fitting.
  if (P <= context_budget) {
    return {P + 500, 1'200, 1,
            concat("Your full manuscript (", words, " words, ~", std::to_string(P),
                   " tokens) fits in a single context window. One API call will read everything "
                   "and generate the blurb.")};
  }
  // With a budget of 100'000 and two sections of 150'000 and 30'000 tokens, the cap gives 100'000
  // + 30'000 = 130'000. The 200 tokens per summary count both as output and as input of the final
  // call, so the figures are 130'900 in, 1'600 out and 3 calls.
  std::uint64_t capped = 0;
  for (const auto& c : digest.chapters) capped += std::min(context_budget, c.token_estimate);
  return {capped + 200 * S + 500, 200 * S + 1'200, S + 1,
          concat("Your manuscript (", words, " words, ~", std::to_string(P),
                 " tokens) exceeds the model's context window. Each chapter will be summarised "
                 "first (",
                 std::to_string(S),
                 " calls), then the blurb will be generated from the combined summaries (1 "
                 "call).")};
}

}  // namespace

// Setting whole_book_step is what allows the single call for a book within the budget;
// blurb_figures prices that same choice, so the two must change together. The sections field keeps
// its default, All, so sections of other types are summarised too.
const Analysis kBlurbFromManuscript = {
    .command = "ai_generate_blurb_from_manuscript",
    .estimate_command = "ai_estimate_blurb",
    .kind = "blurb",
    .with_story_bible = true,
    .section_step = "Summarising chapter",
    .section_prompt = kChapterSummaryPrompt,
    .final_step = "Generating blurb from chapter digests...",
    .final_prompt = kBlurbFromManuscriptPrompt,
    .whole_book_step = "Reading manuscript and generating blurb...",
    .saved_entry = &AiResults::blurb,
    .estimate = blurb_figures,
};

// The genre line is written even when the genre is empty, while an empty story bible drops its
// whole heading.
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
  // The section summaries, when the book is walked.
  std::string summaries;
  // The steps capture local variables by reference and so must not be used after this function
  // returns. The section step only collects summaries; finish makes the call that writes the
  // blurb, and also_save puts the genre into the saved results.
  const AnalysisSteps steps{
      .section = [&](const AnalysisRun& run, std::size_t i, const ChapterDigest& s) -> Status {
        const std::string summary =
            TRY(run.ask_section(concat("Chapter: \"", s.title, "\"\n\n", s.text)));
        // The index starts at 0, so the blank line stands between summaries and not before the
        // first.
        if (i) summaries += "\n\n";
        summaries += concat("## ", s.title, "\n", summary);
        return {};
      },
      .finish =
          [&](const AnalysisRun& run) {
            // In a run that does not walk the sections, summaries stays empty and the digest's
            // full text takes its place under the same prompt heading.
            const std::string& manuscript = run.walks_sections ? summaries : run.digest.full_text;
            return run.ask_final(build_blurb_manuscript_prompt(manuscript, genre, run.story_bible));
          },
      .also_save = [&](AiResults& r) { r.genre = std::string(genre); }};
  return AiTextResponse{TRY(run_analysis(kBlurbFromManuscript, progress, project_path, steps))};
}

}  // namespace korvi::llm
