// Sensitivity read: one review per section against the story bible, then one
// report synthesised from all of them.
#include <string>

#include "base/text_concat.hpp"
#include "llm/multi_step_commands.hpp"
#include "llm/multi_step_prompts.hpp"

namespace korvi::llm {

namespace {

// The escaped bytes are the UTF-8 form of an em dash. The text ends in a blank line, so the story
// bible can be appended directly after it.
constexpr std::string_view kStoryBibleIntro =
    "## Story Bible \xE2\x80\x94 Character & World Reference\nThe author has defined the following "
    "characters, "
    "locations, and world details. Use these as the INTENDED identities and backgrounds when "
    "evaluating "
    "representation in the chapter text.\n\n";
// Ends with a rule and a blank line, so the first report heading starts on a line of its own.
constexpr std::string_view kSynthesisIntro =
    "Below are the per-chapter sensitivity analysis reports. Synthesise them into a single final "
    "report following "
    "the format described in your instructions.\n\n---\n\n";

// The reports are counted twice, 2'000 tokens each: as output of the section calls and as input of
// the synthesis. With 10 sections totalling 50'000 tokens, input is 50'000 + 5'000 + 20'000 + 500
// = 75'500, output is 23'000 and there are 11 calls. The second parameter is not used.
EstimateFigures sensitivity_figures(const ManuscriptDigest& digest, std::uint64_t) {
  const std::uint64_t S = digest.chapters.size();
  return {sum_section_tokens(digest.chapters) + 500 * S + 2'000 * S + 500, 2'000 * S + 3'000, S + 1,
          concat("Each chapter will be analysed individually (", std::to_string(S),
                 " calls), then a synthesis report will be generated (1 call). Total: ",
                 std::to_string(digest.total_words), " words across ", std::to_string(S),
                 " chapters.")};
}

}  // namespace

const Analysis kSensitivityRead = {
    .command = "ai_sensitivity_read",
    .estimate_command = "ai_estimate_sensitivity",
    .kind = "sensitivity",
    .with_story_bible = true,
    .section_step = "Analysing chapter",
    .section_prompt = kSensitivityChapterPrompt,
    .final_step = "Compiling final sensitivity report...",
    .final_prompt = kSensitivitySynthesisPrompt,
    .saved_entry = &AiResults::sensitivity,
    .estimate = sensitivity_figures,
};

std::string build_sensitivity_chapter_prompt(std::string_view title, std::string_view text,
                                             std::string_view story_bible) {
  std::string out;
  // Without a story bible the whole reference block is left out, intro and separator included, so
  // the prompt opens at the chapter heading.
  if (!story_bible.empty()) out = concat(kStoryBibleIntro, story_bible, "\n\n---\n\n");
  out += concat("## Chapter to Analyse: \"", title, "\"\n\n", text);
  return out;
}

std::string build_sensitivity_synthesis_prompt(const std::vector<std::string>& reports) {
  std::string out(kSynthesisIntro);
  // Numbered by position among all sections, front and back matter included.
  for (std::size_t i = 0; i < reports.size(); ++i) {
    // Each report closes with its own rule, which also sets the last one apart from the closing
    // instruction.
    out += concat("### Chapter ", std::to_string(i + 1), " Analysis Report\n\n", reports[i],
                  "\n\n---\n\n");
  }
  out += "Now write the synthesised final sensitivity report.";
  return out;
}

Result<AiTextResponse> ai_sensitivity_read(const ProgressReport& progress,
                                           std::string_view project_path) {
  // Shared by both steps through reference captures: the section step fills it and the finish step
  // reads it, so it has to outlive run_analysis.
  std::vector<std::string> reports;
  const AnalysisSteps steps{
      .section = [&](const AnalysisRun& run, std::size_t, const ChapterDigest& s) -> Status {
        // A failed call returns from the lambda before anything is appended. Reports are numbered
        // by their place in this vector, so the headings follow the order in which sections are
        // handled.
        reports.push_back(TRY(
            run.ask_section(build_sensitivity_chapter_prompt(s.title, s.text, run.story_bible))));
        return {};
      },
      .finish =
          [&](const AnalysisRun& run) {
            return run.ask_final(build_sensitivity_synthesis_prompt(reports));
          }};
  return AiTextResponse{TRY(run_analysis(kSensitivityRead, progress, project_path, steps))};
}

}  // namespace korvi::llm
