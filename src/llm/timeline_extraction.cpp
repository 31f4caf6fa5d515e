// Timeline extraction: the events of every chapter-type section, gathered in
// chapter order without a final call.
#include <string>

#include "base/text_concat.hpp"
#include "llm/json_reply.hpp"
#include "llm/multi_step_commands.hpp"
#include "llm/multi_step_prompts.hpp"
#include "llm/saved_results.hpp"

namespace korvi::llm {

std::vector<ChapterDigest> select_chapter_sections(const std::vector<ChapterDigest>& sections) {
  std::vector<ChapterDigest> chapters;
  for (const auto& s : sections) {
    if (s.entry_type == "chapter") chapters.push_back(s);
  }
  return chapters;
}

std::vector<std::string> collect_string_items(const json::Array& items) {
  std::vector<std::string> out;
  for (const json::Value& v : items) {
    if (v.is_string()) out.push_back(v.as_string());
  }
  return out;
}

TimelineEvent timeline_event_from_reply(const json::Value& element, std::uint64_t chapter_index,
                                        std::string_view chapter_title) {
  TimelineEvent e;
  e.event = string_member_or(element, "event", "");
  e.story_time = string_member_or(element, "storyTime", "");
  e.location = string_member_or(element, "location", "");
  e.quote = string_member_or(element, "quote", "");
  e.significance = string_member_or(element, "significance", "medium");
  // Only a whole non-negative number is an order; 2.0, -1 and "3" give 0.
  if (const json::Value* order = element.find("narrativeOrder"); order && order->is_u64()) {
    e.narrative_order = static_cast<std::uint32_t>(order->as_u64());
  }
  if (const json::Value* flashback = element.find("isFlashback");
      flashback && flashback->is_bool()) {
    e.is_flashback = flashback->as_bool();
  }
  if (const json::Array* characters = element.find_array("characters")) {
    e.characters = collect_string_items(*characters);
  }
  e.chapter_index = chapter_index;
  e.chapter_title = std::string(chapter_title);
  return e;
}

Result<TimelineResult> ai_generate_timeline(const ProgressReport& progress,
                                            std::string_view project_path) {
  auto start = start_run(project_path, false);
  if (!start.ok()) return start.take_error();
  const auto& config = start->config;
  const auto chapters = select_chapter_sections(start->digest.chapters);
  const std::uint32_t total = step_count(chapters.size());

  TimelineResult result;
  for (std::size_t n = 0; n < chapters.size(); ++n) {
    const auto& c = chapters[n];
    result.chapter_titles.push_back(c.title);
    report_progress(progress, step_count(n) + 1, total,
                    concat("Extracting timeline: ", c.title, "..."));
    auto reply = llm_complete_json(config, kTimelineExtractionPrompt,
                                   concat("## Chapter ", std::to_string(n + 1), " \xE2\x80\x94 \"",
                                          c.title, "\"\n\n", c.text));
    if (!reply.ok()) return reply.take_error();
    // A reply of another shape adds no event; the chapter keeps its title.
    if (!reply->is_array()) continue;
    for (const json::Value& element : reply->as_array()) {
      result.events.push_back(timeline_event_from_reply(element, n, c.title));
    }
  }

  const std::string events_text = timeline_events_to_json(result.events);
  store_run_result(project_path,
                   [&](AiResults& r) { r.timeline = saved_result_new(events_text, config.model); });
  return result;
}

}  // namespace korvi::llm
