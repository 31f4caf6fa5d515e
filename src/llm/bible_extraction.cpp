// Story-bible extraction: named entities per section, each section told what
// earlier ones found, then one consolidation into deduplicated entries.
#include <string>

#include "base/json_text.hpp"
#include "base/text_concat.hpp"
#include "llm/json_reply.hpp"
#include "llm/multi_step_commands.hpp"
#include "llm/multi_step_prompts.hpp"
#include "llm/saved_results.hpp"

namespace korvi::llm {

namespace {

// Known-entities lines of one section's reply; names are not deduplicated.
std::string known_entity_lines(const json::Value& reply) {
  if (!reply.is_array()) return {};
  std::string out;
  for (const json::Value& e : reply.as_array()) {
    const std::string name = string_member_or(e, "name", "");
    if (name.empty()) continue;
    out += concat("- ", name, " (", string_member_or(e, "category", "other"),
                  "): ", string_member_or(e, "description", ""), "\n");
  }
  return out;
}

std::string summary_of(const json::Value& entries, std::uint32_t count) {
  std::string out = concat("Found ", std::to_string(count), " entities:\n");
  if (!entries.is_array()) return out;
  for (const json::Value& e : entries.as_array()) {
    out += concat("  - ", string_member_or(e, "title", "?"), " (",
                  string_member_or(e, "category", "other"), ")\n");
  }
  return out;
}

}  // namespace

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
  auto start = start_run(project_path, false);
  if (!start.ok()) return start.take_error();
  const auto& config = start->config;
  const auto& sections = start->digest.chapters;
  const std::uint32_t total = step_count(sections.size()) + 1;

  std::string log, known;
  Status chapters = for_each_chapter(
      progress, sections, total, "Extracting entities",
      [&](std::size_t, const ChapterDigest& s) -> Status {
        const json::Value reply =
            TRY(llm_complete_json(config, kEntityExtractionPrompt,
                                  build_bible_extraction_prompt(s.title, s.text, known)));
        log += concat("### Chapter: \"", s.title, "\"\n```json\n",
                      json::json_to_pretty_string(reply), "\n```\n\n");
        known += known_entity_lines(reply);
        return {};
      });
  if (!chapters.ok()) return chapters.take_error();

  report_progress(progress, total, total, "Consolidating entities...");
  auto entries =
      llm_complete_json(config, kEntityConsolidationPrompt,
                        concat("Below are the per-chapter entity extractions. Consolidate them "
                               "into deduplicated story bible "
                               "entries.\n\n---\n\n",
                               log, "\n\n---\n\nNow produce the consolidated JSON array."));
  if (!entries.ok()) return entries.take_error();

  BibleDraftResult result;
  result.entity_count = entries->is_array() ? step_count(entries->as_array().size()) : 0;
  result.entities_json = json::json_to_pretty_string(*entries);
  result.summary = summary_of(*entries, result.entity_count);
  store_run_result(project_path, [&](AiResults& r) {
    r.bible_draft = saved_result_new(result.entities_json, config.model);
  });
  return result;
}

}  // namespace korvi::llm
