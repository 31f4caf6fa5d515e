// The two multi-step commands that answer data (story-bible extraction and
// timeline): their steps, exact messages, the reading of the replies and the
// saved entries.
#include <gtest/gtest.h>

#include "llm/multi_step_commands.hpp"
#include "llm/multi_step_prompts.hpp"
#include "llm/multi_step_test_support.hpp"
#include "llm/saved_results.hpp"

namespace korvi::llm {
namespace {

using Strings = std::vector<std::string>;

class MultiStepData : public testing::MultiStepTest {};

// Spelled out here rather than taken from the prompts header, so a change to the wording shows up
// as a failing comparison. The text goes in front of a chapter only once an earlier reply has
// yielded at least one named entity.
constexpr std::string_view kKnownIntro =
    "## Previously Identified Entities\n(These have already been extracted from earlier chapters. "
    "Only extract NEW "
    "information about them from this chapter.)\n\n";

TEST_F(MultiStepData, BibleTellsEachSectionWhatEarlierOnesFound) {
  const auto book = four_sections();
  // Four extraction replies in spine order, then the consolidation reply. The second mixes a
  // complete entity, an empty name, a missing name and a name alone; the third is valid JSON but
  // no array; the fourth names Mira again. Together they show which elements reach the list of
  // known entities.
  replies({
      "[]",
      R"([{"name":"Mira","category":"character","description":"A pilot."},{"name":""},{"category":"item"},)"
      R"({"name":"Ring"}])",
      "{\"not\":\"an array\"}",
      R"([{"name":"Mira","description":"Again."}])",
      R"([{"title":"Mira","category":"character","fields":[]},{"category":"item"},{"title":"Ring"}])",
  });
  auto answer = ai_generate_bible(progress(), book.string());
  ASSERT_TRUE(answer.ok()) << answer.error();
  EXPECT_EQ(events(),
            (Strings{"1/5 Extracting entities: Preface...", "2/5 Extracting entities: One...",
                     "3/5 Extracting entities: Two...", "4/5 Extracting entities: Afterword...",
                     "5/5 Consolidating entities..."}));
  const auto calls = sent();
  ASSERT_EQ(calls.size(), 5u);
  EXPECT_EQ(calls[0].system, kEntityExtractionPrompt);
  // The text taken from a paragraph ends in a space, so "Hello" is sent as "Hello ".
  EXPECT_EQ(calls[0].user, "## Chapter: \"Preface\"\n\nHello ");
  EXPECT_EQ(calls[1].user, "## Chapter: \"One\"\n\nAlpha ") << "an empty first reply lists nothing";
  // Of the four elements in the reply for One, the two without a usable name are dropped. Ring has
  // neither category nor description, so it is listed as "other" with nothing after the colon,
  // which leaves a trailing space.
  const std::string known = "- Mira (character): A pilot.\n- Ring (other): \n";
  EXPECT_EQ(calls[2].user,
            std::string(kKnownIntro) + known + "\n\n---\n\n## Chapter: \"Two\"\n\nBeta ");
  // The same list as for Two: the object that came back for Two adds nothing, and is no error
  // either.
  EXPECT_EQ(calls[3].user,
            std::string(kKnownIntro) + known + "\n\n---\n\n## Chapter: \"Afterword\"\n\nBye ");
  EXPECT_EQ(calls[4].system, kEntityConsolidationPrompt);
  // Consolidation gets the replies themselves, not the filtered list: nameless elements and the
  // object from Two are still there. Each is printed again with indentation and its keys in
  // alphabetical order, so "category" comes before "name" although the reply had them the other
  // way round.
  EXPECT_EQ(calls[4].user,
            "Below are the per-chapter entity extractions. Consolidate them into deduplicated "
            "story bible entries."
            "\n\n---\n\n"
            "### Chapter: \"Preface\"\n```json\n[]\n```\n\n"
            "### Chapter: \"One\"\n```json\n[\n  {\n    \"category\": \"character\",\n    "
            "\"description\": \"A pilot.\",\n"
            "    \"name\": \"Mira\"\n  },\n  {\n    \"name\": \"\"\n  },\n  {\n    \"category\": "
            "\"item\"\n  },\n"
            "  {\n    \"name\": \"Ring\"\n  }\n]\n```\n\n"
            "### Chapter: \"Two\"\n```json\n{\n  \"not\": \"an array\"\n}\n```\n\n"
            "### Chapter: \"Afterword\"\n```json\n[\n  {\n    \"description\": \"Again.\",\n    "
            "\"name\": \"Mira\"\n  }\n]"
            "\n```\n\n"
            "\n\n---\n\nNow produce the consolidated JSON array.");

  // Every element of the final array counts, including the one without a title.
  EXPECT_EQ(answer->entity_count, 3u);
  EXPECT_EQ(answer->summary,
            "Found 3 entities:\n  - Mira (character)\n  - ? (item)\n  - Ring (other)\n");
  EXPECT_EQ(answer->entities_json,
            "[\n  {\n    \"category\": \"character\",\n    \"fields\": [],\n    \"title\": "
            "\"Mira\"\n  },\n"
            "  {\n    \"category\": \"item\"\n  },\n  {\n    \"title\": \"Ring\"\n  }\n]");
  const AiResults saved = load_ai_results_file(book.string());
  ASSERT_TRUE(saved.bible_draft);
  EXPECT_EQ(saved.bible_draft->content, answer->entities_json);
}

TEST_F(MultiStepData, BibleConsolidationThatIsNoArrayCountsNothing) {
  // The pointers from c_str() stay valid because the temporary strings live until the end of the
  // whole expression, and make_book has written the files by then.
  const auto book = make_book(
      {{{SpineEntryType::Chapter, "one", "One"}, testing::paragraphs_doc({"A"}).c_str()}});
  // One section means two calls: extraction, then consolidation. The second reply parses but is an
  // object, so the run succeeds with a count of zero and still keeps the reply as its content.
  replies({"[]", R"({"entries":[]})"});
  auto answer = ai_generate_bible(progress(), book.string());
  ASSERT_TRUE(answer.ok()) << answer.error();
  EXPECT_EQ(answer->entity_count, 0u);
  EXPECT_EQ(answer->summary, "Found 0 entities:\n");
  EXPECT_EQ(answer->entities_json, "{\n  \"entries\": []\n}");
  EXPECT_EQ(load_ai_results_file(book.string()).bible_draft->content, answer->entities_json);
}

TEST_F(MultiStepData, TimelineAsksEachChapterAndKeepsTheirOrder) {
  const auto book = four_sections();
  // Only the two chapters are asked, so two replies suffice. The second event gives just a name
  // and an order, to show the defaults; the second reply is no array and yields no events.
  replies({
      R"([{"event":"Take-off","storyTime":"Day 1","narrativeOrder":1,"isFlashback":false,"characters":["Mira"],)"
      R"("location":"Field","significance":"high","quote":"Up."},{"event":"Landing","narrativeOrder":2}])",
      R"({"events":[]})",
  });
  auto answer = ai_generate_timeline(progress(), book.string());
  ASSERT_TRUE(answer.ok()) << answer.error();
  // The total is 2 because front and back matter are left out and no consolidation call follows.
  EXPECT_EQ(events(),
            (Strings{"1/2 Extracting timeline: One...", "2/2 Extracting timeline: Two..."}));
  const auto calls = sent();
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].system, kTimelineExtractionPrompt);
  // The bytes \xE2\x80\x94 are an em dash in UTF-8. Chapters are numbered from 1 in the prompt but
  // from 0 in chapterIndex below.
  EXPECT_EQ(calls[0].user, "## Chapter 1 \xE2\x80\x94 \"One\"\n\nAlpha ");
  EXPECT_EQ(calls[1].user, "## Chapter 2 \xE2\x80\x94 \"Two\"\n\nBeta ");
  EXPECT_EQ(answer->chapter_titles, (Strings{"One", "Two"}))
      << "a chapter without events keeps its title";
  // Absent fields are written out with their defaults: empty strings, an empty list, false, and
  // "medium" for the significance. The chapter index and title are added to what the reply gave.
  const std::string events_json =
      R"([{"event":"Take-off","storyTime":"Day 1","narrativeOrder":1,"isFlashback":false,"characters":["Mira"],)"
      R"("location":"Field","significance":"high","quote":"Up.","chapterIndex":0,"chapterTitle":"One"},)"
      R"({"event":"Landing","storyTime":"","narrativeOrder":2,"isFlashback":false,"characters":[],"location":"",)"
      R"("significance":"medium","quote":"","chapterIndex":0,"chapterTitle":"One"}])";
  EXPECT_EQ(timeline_events_to_json(answer->events), events_json);
  EXPECT_EQ(load_ai_results_file(book.string()).timeline->content, events_json);
}

TEST_F(MultiStepData, TimelineReadsOnlyWhatHasTheRightType) {
  struct Case {
    const char* element;
    std::uint32_t order;
    bool flashback;
    Strings characters;
    const char* significance;
    const char* event;
  };
  // A value of the wrong type counts as absent: 2.0, -1 and "3" all give order 0. 4294967298 is
  // 2^32 + 2, and the 32-bit field holds 2. Text is taken as it comes, so an empty or unknown
  // significance stays, and "medium" stands in only when the field is missing. Lists keep just
  // their strings, and an element that is no object still becomes an event, made of defaults.
  const Case cases[] = {
      {R"({"narrativeOrder":3,"isFlashback":true})", 3, true, {}, "medium", ""},
      {R"({"narrativeOrder":2.0})", 0, false, {}, "medium", ""},
      {R"({"narrativeOrder":-1})", 0, false, {}, "medium", ""},
      {R"({"narrativeOrder":"3"})", 0, false, {}, "medium", ""},
      {R"({"narrativeOrder":4294967298})", 2, false, {}, "medium", ""},
      {R"({"isFlashback":"true","significance":""})", 0, false, {}, "", ""},
      {R"({"characters":["Mira",7,null,"Tom"],"significance":"huge"})",
       0,
       false,
       {"Mira", "Tom"},
       "huge",
       ""},
      {R"({"characters":"Mira","event":5})", 0, false, {}, "medium", ""},
      {R"("just text")", 0, false, {}, "medium", ""},
      {R"({"event":"Fire"})", 0, false, {}, "medium", "Fire"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.element);
    const TimelineEvent e =
        timeline_event_from_reply(json::parse_json(c.element).value(), 4, "Five");
    EXPECT_EQ(e.narrative_order, c.order);
    EXPECT_EQ(e.is_flashback, c.flashback);
    EXPECT_EQ(e.characters, c.characters);
    EXPECT_EQ(e.significance, c.significance);
    EXPECT_EQ(e.event, c.event);
    // Index and title come from the caller, so they are set even when the element held nothing
    // usable.
    EXPECT_EQ(e.chapter_index, 4u);
    EXPECT_EQ(e.chapter_title, "Five");
  }
}

TEST_F(MultiStepData, TimelineWithoutChaptersMakesNoCallEvenUnconfigured) {
  // Replaces the settings stored by SetUp with empty ones. A call would now end in an error, so
  // success shows that none was tried.
  ASSERT_TRUE(save_llm_config(LlmConfig{}).ok());
  const auto book = make_book({
      {{SpineEntryType::FrontMatter, "preface", "Preface"},
       testing::paragraphs_doc({"Hello"}).c_str()},
      {{SpineEntryType::BackMatter, "notes", "Notes"}, testing::paragraphs_doc({"Bye"}).c_str()},
  });
  auto answer = ai_generate_timeline(progress(), book.string());
  ASSERT_TRUE(answer.ok()) << answer.error();
  EXPECT_TRUE(answer->events.empty());
  EXPECT_TRUE(answer->chapter_titles.empty());
  EXPECT_TRUE(events().empty());
  EXPECT_EQ(server_.request_count(), 0u);
  // An empty timeline is saved as well, as an empty array.
  EXPECT_EQ(load_ai_results_file(book.string()).timeline->content, "[]");
}

}  // namespace
}  // namespace korvi::llm
