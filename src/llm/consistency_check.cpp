// Consistency check: a facts ledger carried through the book, contradictions
// collected per section, one report at the end.
#include <string>

#include "base/text_concat.hpp"
#include "llm/multi_step_commands.hpp"
#include "llm/multi_step_prompts.hpp"

namespace korvi::llm {

namespace {

// Stands in for the ledger while it is empty, so that the model is told there are no earlier facts
// to check against.
constexpr std::string_view kEmptyLedger =
    "## Facts Ledger\n(This is the first chapter \xE2\x80\x94 no prior facts "
    "established.)\n\n---\n\n";
constexpr std::string_view kSynthesisIntro =
    "Below are all contradictions found across the manuscript, organised by chapter. Synthesise "
    "them into a final "
    "report.\n\n---\n\n";

// Contradictions of one section's reply, as a log block (empty when none).
std::string contradiction_block(const json::Value& reply, std::string_view title,
                                std::size_t number) {
  const json::Array* found = reply.find_array("contradictions");
  // The empty result matters: a log that stays empty through the whole book is how the run knows
  // that no report call is needed.
  if (!found || found->empty()) return {};
  std::string out = concat("### ", title, " (Chapter ", std::to_string(number), ")\n");
  for (const json::Value& c : *found) {
    // A contradiction with missing members is still recorded, with "medium" as its severity and
    // empty quotes for the rest, whereas ledger_lines drops incomplete facts.
    out += concat("- [", string_member_or(c, "severity", "medium"), "] Established: \"",
                  string_member_or(c, "fact", ""), "\". This chapter: \"",
                  string_member_or(c, "conflict", ""), "\". Quote: \"",
                  string_member_or(c, "quote", ""), "\"\n");
  }
  out += "\n";
  return out;
}

// The ledger lines of one section's new facts; facts without a subject or a
// detail say nothing checkable and are left out.
std::string ledger_lines(const json::Value& reply, std::string_view title) {
  const json::Array* facts = reply.find_array("newFacts");
  if (!facts) return {};
  std::string out;
  for (const json::Value& f : *facts) {
    const std::string subject = string_member_or(f, "subject", "");
    const std::string detail = string_member_or(f, "detail", "");
    if (subject.empty() || detail.empty()) continue;
    // The chapter title travels with the fact, so that a later contradiction can be traced to
    // where the fact was set. A line reads "- [other] Mira: has green eyes (ch: Harbour)".
    out += concat("- [", string_member_or(f, "category", "other"), "] ", subject, ": ", detail,
                  " (ch: ", title, ")\n");
  }
  return out;
}

// Input grows by 150 tokens with every earlier section, as the ledger does.
EstimateFigures consistency_figures(const ManuscriptDigest& digest, std::uint64_t) {
  const std::uint64_t S = digest.chapters.size();
  std::uint64_t input = 0;
  // Three sections of 1'000 tokens give 1'500 + 1'650 + 1'800 = 4'950; the final call adds 600 +
  // 500, for 6'050 in all.
  for (std::uint64_t i = 0; i < S; ++i) input += digest.chapters[i].token_estimate + 500 + 150 * i;
  input += 200 * S + 500;
  // The final call is always counted, although a run that finds no contradiction does not make it,
  // so the estimate can be one call too high.
  return {
      input, 800 * S + 3'000, S + 1,
      concat("Each chapter is checked against an accumulating facts ledger (", std::to_string(S),
             " calls), then a final consistency report is generated (1 call). Input grows "
             "as facts accumulate across ",
             std::to_string(S), " chapters.")};
}

}  // namespace

// No whole_book_step is set, since the ledger only comes about by walking the sections, even when
// the book would fit the budget.
const Analysis kConsistencyCheck = {
    .command = "ai_consistency_check",
    .estimate_command = "ai_estimate_consistency",
    .kind = "consistency",
    .with_story_bible = true,
    .section_step = "Checking chapter",
    .section_prompt = kConsistencyChapterPrompt,
    .final_step = "Compiling consistency report...",
    .final_prompt = kConsistencySynthesisPrompt,
    .saved_entry = &AiResults::consistency,
    .estimate = consistency_figures,
};

// The reference parts come first and the chapter last, each closed by a rule, so the model has the
// known facts before the text it checks against them.
std::string build_consistency_chapter_prompt(std::string_view title, std::string_view text,
                                             std::string_view ledger,
                                             std::string_view story_bible) {
  std::string out;
  if (!story_bible.empty())
    out = concat("## Story Bible (author-defined reference)\n", story_bible, "\n\n---\n\n");
  if (ledger.empty())
    out += kEmptyLedger;
  else
    out += concat("## Facts Ledger (established in earlier chapters)\n", ledger, "\n\n---\n\n");
  out += concat("## Chapter to Analyse: \"", title, "\"\n\n", text);
  return out;
}

// The log names only chapters with contradictions, so the titles are listed in full to give the
// model the order of the whole book.
std::string build_consistency_synthesis_prompt(std::string_view log,
                                               const std::vector<std::string>& titles) {
  std::string out = concat(kSynthesisIntro, log, "\n\n---\n\nChapter order: ");
  for (std::size_t i = 0; i < titles.size(); ++i) {
    if (i) out += ", ";
    out += titles[i];
  }
  out += "\n\nNow write the final consistency report.";
  return out;
}

Result<AiTextResponse> ai_consistency_check(const ProgressReport& progress,
                                            std::string_view project_path) {
  // The ledger feeds the prompt of each later section, while log and titles wait for the report. A
  // section is checked against what came before it, so the sections must run in book order and not
  // side by side.
  std::string ledger, log;
  std::vector<std::string> titles;
  const AnalysisSteps steps{
      .section = [&](const AnalysisRun& run, std::size_t i, const ChapterDigest& s) -> Status {
        titles.push_back(s.title);
        // The prompt is built before this section's facts join the ledger, so a chapter is
        // compared with earlier ones and not with its own facts.
        const json::Value reply = TRY(run.ask_section_json(
            build_consistency_chapter_prompt(s.title, s.text, ledger, run.story_bible)));
        // A reply of another shape (an array, prose in JSON) records nothing.
        log += contradiction_block(reply, s.title, i + 1);
        // Each section sends the whole ledger so far, which is the growth that consistency_figures
        // estimates.
        ledger += ledger_lines(reply, s.title);
        return {};
      },
      .finish = [&](const AnalysisRun& run) -> Result<std::string> {
        // With nothing to synthesise the fixed report is returned without a model call, and it
        // goes back through run_analysis just as a written one would.
        if (log.empty()) return std::string(kNoContradictionsReport);
        return run.ask_final(build_consistency_synthesis_prompt(log, titles));
      }};
  return AiTextResponse{TRY(run_analysis(kConsistencyCheck, progress, project_path, steps))};
}

}  // namespace korvi::llm
