// The multi-step AI commands and the story-bible import through the command
// table: progress events as the page receives them, all before the answer;
// two runs at once; the import's answer.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "commands/support/call.hpp"
#include "llm/llm_test_support.hpp"
#include "llm/saved_results.hpp"
#include "llm/settings.hpp"
#include "support/fake_llm_server.hpp"

namespace korvi::commands {
namespace {

using korvi::testing::canned_reply;
using korvi::testing::FakeLlmServer;
using korvi::testing::paragraphs_doc;
using korvi::testing::RecordedRequest;
using testing::call;
using testing::error_text;

// Each test gets a new fixture object, so the replies scripted on one test's server do not carry
// over to the next.
class AiMultiStepCommands : public korvi::testing::LlmTest {
 protected:
  // Saves a config that points the OpenAi provider at the fake server, so it has to run before a
  // command makes a model request. A failed ASSERT here makes gtest skip the test body.
  void SetUp() override {
    ASSERT_TRUE(
        llm::save_llm_config(korvi::testing::config_for(LlmProvider::OpenAi, server_.base_url()))
            .ok());
  }
  // The order matters: One has index 0 and Two index 1 in the timeline answer, and the progress
  // events name them in that order.
  std::filesystem::path two_chapters() {
    return make_book({{{SpineEntryType::Chapter, "one", "One"}, paragraphs_doc({"Alpha"}).c_str()},
                      {{SpineEntryType::Chapter, "two", "Two"}, paragraphs_doc({"Beta"}).c_str()}});
  }
  // Quotes and escapes the path, so a backslash or quote in it still gives valid JSON. Tests that
  // need a second key build their own object.
  static std::string project_args(const std::filesystem::path& book) {
    return R"({"projectPath":)" + json_string_literal(book.string()) + "}";
  }
  // Constructed with the fixture, before SetUp runs, so base_url() can already be called there.
  FakeLlmServer server_;
};

TEST_F(AiMultiStepCommands, ProgressEventsReachThePageBeforeTheAnswer) {
  const auto book = two_chapters();
  // The same text answers the chapter requests and the final one, so the content checked below is
  // simply this reply.
  server_.reply_text("report");
  auto outcome = call("ai_sensitivity_read", project_args(book));
  EXPECT_EQ(outcome.answer.json, R"({"content":"report"})");
  using Event = std::pair<std::string, std::string>;
  // The total is 3 because each of the two chapters is a step and compiling the report is one
  // more.
  EXPECT_EQ(outcome.events,
            (std::vector<Event>{
                {"ai-progress", R"({"step":1,"total":3,"message":"Analysing chapter: One..."})"},
                {"ai-progress", R"({"step":2,"total":3,"message":"Analysing chapter: Two..."})"},
                {"ai-progress",
                 R"({"step":3,"total":3,"message":"Compiling final sensitivity report..."})"},
            }));
  // Events and the answer share one log here, which is what shows that the answer came last; the
  // events list alone could not.
  EXPECT_EQ(outcome.order, (std::vector<std::string>{"event:ai-progress", "event:ai-progress",
                                                     "event:ai-progress", "answer"}));
}

TEST_F(AiMultiStepCommands, EachCommandAnswersItsRecord) {
  const auto book = two_chapters();
  server_.set_handler([](const RecordedRequest& r) {
    // The timeline's chapters get one event, everything else an empty list.
    if (r.body.find("extracting a timeline") != std::string::npos) {
      // Only two fields are sent. The answer below shows the rest filled in: empty texts, false,
      // an empty list and "medium" for significance.
      return canned_reply(r, R"([{"event":"Fire","narrativeOrder":1}])");
    }
    return canned_reply(r, "[]");
  });
  EXPECT_EQ(call("ai_generate_bible", project_args(book)).answer.json,
            R"({"entitiesJson":"[]","summary":"Found 0 entities:\n","entityCount":0})");
  // Both chapters receive the same reply, so the two events differ only in chapterIndex and
  // chapterTitle. narrativeOrder stays 1 in both; it is not renumbered across chapters.
  EXPECT_EQ(
      call("ai_generate_timeline", project_args(book)).answer.json,
      R"({"events":[{"event":"Fire","storyTime":"","narrativeOrder":1,"isFlashback":false,"characters":[],)"
      R"("location":"","significance":"medium","quote":"","chapterIndex":0,"chapterTitle":"One"},)"
      R"({"event":"Fire","storyTime":"","narrativeOrder":1,"isFlashback":false,"characters":[],)"
      R"("location":"","significance":"medium","quote":"","chapterIndex":1,"chapterTitle":"Two"}],)"
      R"("chapterTitles":["One","Two"]})");
  auto blurb =
      call("ai_generate_blurb_from_manuscript",
           R"({"projectPath":)" + json_string_literal(book.string()) + R"(,"genre":"Noir"})");
  // The blurb is passed on as plain text, so the handler's "[]" comes back as a string.
  EXPECT_EQ(blurb.answer.json, R"({"content":"[]"})");
  auto missing = call("ai_generate_blurb_from_manuscript", project_args(book));
  EXPECT_EQ(error_text(missing.answer),
            "invalid args `genre` for command `ai_generate_blurb_from_manuscript`: command "
            "ai_generate_blurb_from_manuscript missing required key genre");
  // The missing key is found before the first step, so no progress is reported.
  EXPECT_TRUE(missing.events.empty());
}

TEST_F(AiMultiStepCommands, TwoRunsAtOnceBothAnswerAndBothResultsAreKept) {
  const auto book = two_chapters();
  // Slow replies, so the two runs overlap.
  server_.set_handler([](const RecordedRequest& r) {
    std::this_thread::sleep_for(std::chrono::milliseconds(60));
    // The two commands share one handler, so a phrase in the request body tells them apart.
    if (r.body.find("continuity editor") != std::string::npos) {
      return canned_reply(r, R"({"contradictions":[],"newFacts":[]})");
    }
    return canned_reply(r, "sensitivity report");
  });
  // Each thread writes only its own outcome, and both are read after the joins, so no lock is
  // needed.
  testing::Outcome sensitivity, consistency;
  std::thread a([&] { sensitivity = call("ai_sensitivity_read", project_args(book)); });
  std::thread b([&] { consistency = call("ai_consistency_check", project_args(book)); });
  a.join();
  b.join();
  EXPECT_EQ(sensitivity.answer.json, R"({"content":"sensitivity report"})");
  EXPECT_TRUE(consistency.answer.ok) << consistency.answer.json;
  // Three events in each outcome: an event delivered to the other run would upset both counts.
  EXPECT_EQ(sensitivity.events.size(), 3u);
  EXPECT_EQ(consistency.events.size(), 3u);
  // Both results are read back through one load, so a run that overwrote the other's result would
  // leave one of them empty.
  const AiResults saved = llm::load_ai_results_file(book.string());
  ASSERT_TRUE(saved.sensitivity && saved.consistency);
  EXPECT_EQ(saved.sensitivity->content, "sensitivity report");
}

TEST_F(AiMultiStepCommands, ImportAnswersTheNumberOfNotesWritten) {
  const auto book = two_chapters();
  // entitiesJson is a string that itself holds JSON, hence the escaped quotes. The second entry
  // repeats the title and has no category.
  const std::string args =
      R"({"projectPath":)" + json_string_literal(book.string()) +
      R"(,"entitiesJson":"[{\"title\":\"Mira\",\"category\":\"other\"},{\"title\":\"Mira\"}]"})";
  // Two entries go in but one note is counted, and the count is a bare number.
  EXPECT_EQ(call("ai_import_bible_entries", args).answer.json, "1");
  auto listed = call("list_notes", project_args(book));
  // The category sent as "other" is listed as "custom".
  EXPECT_NE(listed.answer.json.find(R"("title":"Mira","category":"custom")"), std::string::npos)
      << listed.answer.json;
}

}  // namespace
}  // namespace korvi::commands
