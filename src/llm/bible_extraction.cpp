// Story-bible extraction: named entities per section, each section told what
// earlier ones found, then one consolidation into deduplicated entries.
#include <string>

#include "base/json_text.hpp"
#include "base/text_concat.hpp"
#include "llm/multi_step_commands.hpp"
#include "llm/multi_step_prompts.hpp"

namespace korvi::llm {

namespace {

// Known-entities lines of one section's reply; names are not deduplicated.
std::string known_entity_lines(const json::Value& reply) {
  // A reply that is no array adds nothing here, though the run still logs its JSON for the
  // consolidation.
  if (!reply.is_array()) return {};
  std::string out;
  for (const json::Value& e : reply.as_array()) {
    const std::string name = string_member_or(e, "name", "");
    // An entity without a name could not be recognised later, so it is left out. One named "Mira"
    // with no category and the description "a smith" gives "- Mira (other): a smith".
    if (name.empty()) continue;
    out += concat("- ", name, " (", string_member_or(e, "category", "other"),
                  "): ", string_member_or(e, "description", ""), "\n");
  }
  return out;
}

// The count comes from the caller and is not checked against the entries; for a reply that is no
// array the caller passes 0 and the heading stands alone.
std::string summary_of(const json::Value& entries, std::uint32_t count) {
  std::string out = concat("Found ", std::to_string(count), " entities:\n");
  if (!entries.is_array()) return out;
  for (const json::Value& e : entries.as_array()) {
    out += concat("  - ", string_member_or(e, "title", "?"), " (",
                  string_member_or(e, "category", "other"), ")\n");
  }
  return out;
}

EstimateFigures bible_figures(const ManuscriptDigest& digest, std::uint64_t) {
  const std::uint64_t S = digest.chapters.size();
  // The 1'000 tokens assumed for each section's reply count twice: as output, and as input when
  // the final call reads the log. Ten sections of 3'000 tokens give 30'000 + 5'000 + 10'000 + 500
  // = 45'500 in, 13'000 out and 11 calls.
  return {sum_section_tokens(digest.chapters) + 500 * S + 1'000 * S + 500, 1'000 * S + 3'000, S + 1,
          concat("Entities are extracted from each chapter (", std::to_string(S),
                 " calls), then consolidated into deduplicated bible entries (1 call).")};
}

}  // namespace

// With no whole_book_step this run walks the sections whatever the book's size, which is why its
// estimate ignores the context budget.
const Analysis kBibleExtraction = {
    .command = "ai_generate_bible",
    .estimate_command = "ai_estimate_bible",
    .kind = "bible",
    .section_step = "Extracting entities",
    .section_prompt = kEntityExtractionPrompt,
    .final_step = "Consolidating entities...",
    .final_prompt = kEntityConsolidationPrompt,
    .saved_entry = &AiResults::bible_draft,
    .estimate = bible_figures,
};

// Without known entities, as for the first section, the prompt is the chapter alone.
std::string build_bible_extraction_prompt(std::string_view title, std::string_view text,
                                          std::string_view known_entities) {
  std::string out;
  if (!known_entities.empty()) {
    out = concat(
        "## Previously Identified Entities\n(These have already been extracted from earlier "
        "chapters. Only extract "
        "NEW information about them from this chapter.)\n\n",
        known_entities, "\n\n---\n\n");
  }
  out += concat("## Chapter: \"", title, "\"\n\n", text);
  return out;
}

Result<BibleDraftResult> ai_generate_bible(const ProgressReport& progress,
                                           std::string_view project_path) {
  // Both grow with each section but serve different readers: known goes into the prompts of later
  // sections, log only into the final call. The sections must therefore run one after another, in
  // book order.
  std::string log, known;
  BibleDraftResult result;
  const AnalysisSteps steps{
      .section = [&](const AnalysisRun& run, std::size_t, const ChapterDigest& s) -> Status {
        const json::Value reply =
            TRY(run.ask_section_json(build_bible_extraction_prompt(s.title, s.text, known)));
        log += concat("### Chapter: \"", s.title, "\"\n```json\n",
                      json::json_to_pretty_string(reply), "\n```\n\n");
        known += known_entity_lines(reply);
        return {};
      },
      .finish = [&](const AnalysisRun& run) -> Result<std::string> {
        const json::Value entries = TRY(run.ask_final_json(
            concat("Below are the per-chapter entity extractions. Consolidate them "
                   "into deduplicated story bible "
                   "entries.\n\n---\n\n",
                   log, "\n\n---\n\nNow produce the consolidated JSON array.")));
        // Must be set before summary_of, which prints it. A reply that is no array counts as 0 but
        // is still kept in entities_json.
        result.entity_count = entries.is_array() ? step_count(entries.as_array().size()) : 0;
        result.entities_json = json::json_to_pretty_string(entries);
        result.summary = summary_of(entries, result.entity_count);
        return result.entities_json;
      }};
  // Only failure matters here: the steps have already filled result through their reference
  // captures.
  TRY(run_analysis(kBibleExtraction, progress, project_path, steps));
  return result;
}

}  // namespace korvi::llm
