// Timeline extraction: the events of every chapter-type section, gathered in
// chapter order without a final call.
#include <string>

#include "base/text_concat.hpp"
#include "llm/multi_step_commands.hpp"
#include "llm/multi_step_prompts.hpp"

namespace korvi::llm {

namespace {

// Only the chapter-type sections are read, so only they are counted.
EstimateFigures timeline_figures(const ManuscriptDigest& digest, std::uint64_t) {
  // Each counted chapter adds its own tokens plus 500 to the input and 600 to the output. Two
  // chapters of 4'000 and 5'000 tokens beside a non-chapter section of 300 give input 4'500 +
  // 5'500 = 10'000, output 1'200 and 2 calls.
  std::uint64_t C = 0, input = 0;
  for (const auto& c : digest.chapters) {
    if (!is_chapter_section(c)) continue;
    ++C;
    input += c.token_estimate + 500;
  }
  return {input, 600 * C, C,
          concat("Events are extracted from each chapter (", std::to_string(C),
                 " calls) and displayed as an interactive visual timeline.")};
}

}  // namespace

// The final step and final prompt stay at their defaults, since the finish step below builds its
// text without asking the model.
const Analysis kTimelineExtraction = {
    .command = "ai_generate_timeline",
    .estimate_command = "ai_estimate_timeline",
    .kind = "timeline",
    .sections = Sections::ChaptersOnly,
    .section_step = "Extracting timeline",
    .section_prompt = kTimelineExtractionPrompt,
    .saved_entry = &AiResults::timeline,
    .estimate = timeline_figures,
};

// Items of other types are dropped without an error: ["Ana", 3, null] gives just "Ana".
std::vector<std::string> collect_string_items(const json::Array& items) {
  std::vector<std::string> out;
  for (const json::Value& v : items) {
    if (v.is_string()) out.push_back(v.as_string());
  }
  return out;
}

// Reads one model-written element leniently: a missing member leaves a default instead of failing
// the chapter. The chapter index and title come from the caller, not from the reply, so the model
// cannot assign an event to another chapter.
TimelineEvent timeline_event_from_reply(const json::Value& element, std::uint64_t chapter_index,
                                        std::string_view chapter_title) {
  TimelineEvent e;
  e.event = string_member_or(element, "event", "");
  e.story_time = string_member_or(element, "storyTime", "");
  e.location = string_member_or(element, "location", "");
  e.quote = string_member_or(element, "quote", "");
  // Unlike the other text members, which fall back to empty, a missing significance counts as
  // "medium".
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
  // Filled by the section step through a reference capture, serialised by the finish step and
  // finally returned, so it must outlive run_analysis.
  TimelineResult result;
  const AnalysisSteps steps{
      .section = [&](const AnalysisRun& run, std::size_t n, const ChapterDigest& c) -> Status {
        // Added before the model is asked, so a chapter that yields no events is still listed.
        result.chapter_titles.push_back(c.title);
        // The heading counts from 1 while the events keep the index from 0: for n = 0 the model
        // reads "## Chapter 1" and its events get chapter_index 0. A failed call or an error from
        // ask_section_json ends the step here.
        const json::Value reply = TRY(run.ask_section_json(concat(
            "## Chapter ", std::to_string(n + 1), " \xE2\x80\x94 \"", c.title, "\"\n\n", c.text)));
        // A reply of another shape adds no event; the chapter keeps its title.
        if (reply.is_array()) {
          for (const json::Value& element : reply.as_array()) {
            result.events.push_back(timeline_event_from_reply(element, n, c.title));
          }
        }
        return {};
      },
      .finish = [&](const AnalysisRun&) -> Result<std::string> {
        // Only the events go into this text; the chapter titles list is not part of it, though
        // each event carries its own chapter's title.
        return timeline_events_to_json(result.events);
      }};
  // Only failure matters here: the text that run_analysis gives back is dropped, because result
  // already holds the events in structured form.
  TRY(run_analysis(kTimelineExtraction, progress, project_path, steps));
  return result;
}

}  // namespace korvi::llm
