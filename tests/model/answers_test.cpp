// Answer records: key order, number forms and escaping of the compact answers.
#include <gtest/gtest.h>

#include <limits>

#include "model/ai_answers.hpp"
#include "model/export_answers.hpp"
#include "model/store_answers.hpp"

namespace korvi {
namespace {

// Compares the JSON text written for the answer records with exact expected strings, so a changed
// key name, key order, number form or escape fails a test. Every case builds its record in place,
// hands it to one writer and compares the whole result, never a part of it. The tests share no
// state and can run in any order.
TEST(StoreAnswers, CompactForms) {
  EXPECT_EQ(word_stats_to_json({3, 15, 1}), R"({"words":3,"characters":15,"paragraphs":1})");
  EXPECT_EQ(cover_image_to_json({"data:image/png;base64,AAA="}),
            R"({"dataUrl":"data:image/png;base64,AAA="})");
  // The title holds quotes and a line feed, which must come out as two-character escapes, while é
  // must pass through unescaped.
  ProjectListEntry e{"/p", "A \"quoted\"\ntitle é", "Me", 0, 2, "m", true};
  EXPECT_EQ(
      project_list_to_json({e}),
      R"([{"path":"/p","title":"A \"quoted\"\ntitle é","author":"Me","wordCount":0,"chapterCount":2,"modified":"m","hasCover":true}])");
  EXPECT_EQ(project_list_to_json({}), "[]");
}

TEST(ExportAnswers, CompactForms) {
  // 18446744073709551615 is 2^64 - 1. A size passed through a signed 64-bit integer or a double
  // would not keep these digits.
  EXPECT_EQ(
      export_result_to_json({"/x/book.epub", "epub", 18446744073709551615ull, 3, {}}),
      R"({"path":"/x/book.epub","format":"epub","sizeBytes":18446744073709551615,"chapterCount":3,"missingCharacters":[]})");
  EXPECT_EQ(
      export_result_to_json({"/x/book.pdf", "pdf", 1, 0, {{"\uE000", "U+E000", "One"}}}),
      R"({"path":"/x/book.pdf","format":"pdf","sizeBytes":1,"chapterCount":0,"missingCharacters":[{"character":"","codePoint":"U+E000","section":"One"}]})");
  EXPECT_EQ(
      export_formats_to_json({{"pdf", "PDF", "Print.", "pdf", true}}),
      R"([{"id":"pdf","name":"PDF","description":"Print.","extension":"pdf","available":true}])");
  // The raw string needs the delimiter J because its text has a closing parenthesis followed by a
  // quote, which would end a plain raw string there.
  EXPECT_EQ(option_entries_to_json({{"pocket", "Pocket (4.25 x 6.87 in)"}}),
            R"J([{"id":"pocket","label":"Pocket (4.25 x 6.87 in)"}])J");
}

TEST(AiAnswers, CostEstimateFloats) {
  struct Case {
    double cost;
    const char* written;
  };
  // Whole costs keep their .0, small ones take an exponent without zero padding (1e-7, not 1e-07),
  // and NaN becomes null because JSON has no number for it.
  const Case cases[] = {{0.0, "0.0"},       {1.0, "1.0"},
                        {1.5e-6, "1.5e-6"}, {1e-7, "1e-7"},
                        {0.0125, "0.0125"}, {std::numeric_limits<double>::quiet_NaN(), "null"}};
  for (const auto& c : cases) {
    CostEstimate e{0, 0, 0, 1, c.cost, "< $0.01", "One call.", false};
    EXPECT_EQ(
        cost_estimate_to_json(e),
        std::string(
            R"({"inputTokens":0,"outputTokensEstimate":0,"totalTokens":0,"llmCalls":1,"estimatedCostUsd":)") +
            c.written +
            R"(,"costDisplay":"< $0.01","explanation":"One call.","needsDigest":false})");
  }
}

TEST(AiAnswers, DigestTimelineAndOthers) {
  ManuscriptDigest empty;
  EXPECT_EQ(manuscript_digest_to_json(empty),
            R"({"chapters":[],"totalWords":0,"totalTokens":0,"needsDigest":false,"fullText":""})");
  ManuscriptDigest d{{{"f", "T", "chapter", "Hi there", 2, 2}}, 2, 2, false, ""};
  EXPECT_EQ(
      manuscript_digest_to_json(d),
      R"({"chapters":[{"file":"f","title":"T","entryType":"chapter","text":"Hi there","wordCount":2,"tokenEstimate":2}],)"
      R"("totalWords":2,"totalTokens":2,"needsDigest":false,"fullText":""})");
  EXPECT_EQ(timeline_result_to_json({}), R"({"events":[],"chapterTitles":[]})");
  // Only three fields are set, so the expected text also fixes the defaults of the others, such as
  // significance "medium".
  TimelineEvent ev;
  ev.event = "Arrives";
  ev.characters = {"Mara"};
  ev.chapter_title = "One";
  EXPECT_EQ(
      timeline_events_to_json({ev}),
      R"([{"event":"Arrives","storyTime":"","narrativeOrder":0,"isFlashback":false,"characters":["Mara"],)"
      R"("location":"","significance":"medium","quote":"","chapterIndex":0,"chapterTitle":"One"}])");
  // entitiesJson is a string that itself holds JSON text, so its line feeds are escaped and its
  // brackets stay inside the quotes.
  EXPECT_EQ(bible_draft_result_to_json({"[\n  {}\n]", "1 entity\n  x", 1}),
            R"({"entitiesJson":"[\n  {}\n]","summary":"1 entity\n  x","entityCount":1})");
  EXPECT_EQ(ai_text_response_to_json({"a\u001fb"}), R"({"content":"a\u001fb"})");
  EXPECT_EQ(ai_progress_to_json({2, 5, "Analysing chapter: One..."}),
            R"({"step":2,"total":5,"message":"Analysing chapter: One..."})");
}

}  // namespace
}  // namespace korvi
