// The three multi-step commands that answer a text (blurb from the
// manuscript, sensitivity read, consistency check): their steps, events,
// exact messages and saved entries.
#include <gtest/gtest.h>

#include "llm/multi_step_commands.hpp"
#include "llm/multi_step_prompts.hpp"
#include "llm/multi_step_test_support.hpp"
#include "llm/saved_results.hpp"

namespace korvi::llm {
namespace {

using Strings = std::vector<std::string>;
using testing::write_file;

// The expected texts are copied here so that a test compares whole messages byte for byte. The
// dash is written as its three UTF-8 bytes, which count as three in the lengths below.
constexpr std::string_view kBibleIntro =
    "## Story Bible \xE2\x80\x94 Character & World Reference\nThe author has defined the following "
    "characters, "
    "locations, and world details. Use these as the INTENDED identities and backgrounds when "
    "evaluating "
    "representation in the chapter text.\n\n";
constexpr std::string_view kSensitivityIntro =
    "Below are the per-chapter sensitivity analysis reports. Synthesise them into a single final "
    "report following "
    "the format described in your instructions.\n\n---\n\n";
// Heads a chapter's message for as long as no fact has been recorded, which can last beyond the
// first chapter: the last test expects it in the second chapter too.
constexpr std::string_view kFirstLedger =
    "## Facts Ledger\n(This is the first chapter \xE2\x80\x94 no prior facts "
    "established.)\n\n---\n\n";
constexpr std::string_view kConsistencyIntro =
    "Below are all contradictions found across the manuscript, organised by chapter. Synthesise "
    "them into a final "
    "report.\n\n---\n\n";

// The tests queue the model's answers with replies(), run one command, then compare events(),
// sent() and the saved file. The queue is used in call order, so its entries must follow the order
// of the steps.
class MultiStepText : public testing::MultiStepTest {
 protected:
  // One note, so the story-bible text is "\n## Mira (character)\n- Age: 30\n".
  void add_note(const std::filesystem::path& book) {
    // The null content leaves only the heading and the field line. The resulting text starts and
    // ends with a newline of its own, which explains the runs of three newlines in the messages
    // expected below.
    write_file(
        book / "notes" / "mira.json",
        R"({"title":"Mira","category":"character","fields":[{"key":"Age","value":"30"}],"content":null})");
  }
};

// The first four checks guard this file's own copies, so a mistyped constant fails here and not
// inside a long message comparison. Sizes are bytes: the first ledger is 16 for its heading line,
// 59 for the sentence in brackets with its three-byte dash, and 7 for the closing rule, 82
// together.
TEST_F(MultiStepText, FixedTextsHaveTheirLengths) {
  EXPECT_EQ(kBibleIntro.size(), 232u);
  EXPECT_EQ(kSensitivityIntro.size(), 158u);
  EXPECT_EQ(kFirstLedger.size(), 82u);
  EXPECT_EQ(kConsistencyIntro.size(), 123u);
  const std::pair<std::string_view, std::size_t> prompts[] = {
      {kChapterSummaryPrompt, 464},       {kBlurbFromManuscriptPrompt, 918},
      {kSensitivityChapterPrompt, 1607},  {kSensitivitySynthesisPrompt, 1005},
      {kConsistencyChapterPrompt, 1580},  {kConsistencySynthesisPrompt, 866},
      {kNoContradictionsReport, 133},     {kEntityExtractionPrompt, 1352},
      {kEntityConsolidationPrompt, 1103}, {kTimelineExtractionPrompt, 1568},
  };
  for (const auto& [text, size] : prompts) EXPECT_EQ(text.size(), size) << text.substr(0, 40);
  EXPECT_TRUE(kTimelineExtractionPrompt.ends_with("(e.g. a preface)."));
  // The sample JSON inside the prompt carries a // remark after two spaces; the search fails if
  // either is tidied away.
  EXPECT_NE(kTimelineExtractionPrompt.find("\"narrativeOrder\": 1,  // sequential"),
            std::string_view::npos);
}

TEST_F(MultiStepText, SensitivityReadReviewsEverySectionThenSynthesises) {
  const auto book = four_sections();
  add_note(book);
  // Four section reviews and one synthesis take five answers. The second is empty on purpose: an
  // empty review must not stop the run.
  replies({"r1", "", "r3", "r4", "final report"});
  auto answer = ai_sensitivity_read(progress(), book.string());
  ASSERT_TRUE(answer.ok()) << answer.error();
  EXPECT_EQ(answer->content, "final report");
  EXPECT_EQ(events(),
            (Strings{"1/5 Analysing chapter: Preface...", "2/5 Analysing chapter: One...",
                     "3/5 Analysing chapter: Two...", "4/5 Analysing chapter: Afterword...",
                     "5/5 Compiling final sensitivity report..."}));
  const auto calls = sent();
  ASSERT_EQ(calls.size(), 5u);
  const std::string bible = "\n## Mira (character)\n- Age: 30\n";
  EXPECT_EQ(calls[0].system, kSensitivityChapterPrompt);
  // Intro, notes, rule and chapter follow in that order. The space after "Hello" comes from the
  // extracted text, in which a paragraph ends with a space.
  EXPECT_EQ(calls[0].user, std::string(kBibleIntro) + bible +
                               "\n\n---\n\n## Chapter to Analyse: \"Preface\"\n\nHello ");
  EXPECT_EQ(calls[3].user, std::string(kBibleIntro) + bible +
                               "\n\n---\n\n## Chapter to Analyse: \"Afterword\"\n\nBye ");
  EXPECT_EQ(calls[4].system, kSensitivitySynthesisPrompt);
  // Reports are numbered by position in the book, so the preface is 1 and the afterword 4. The
  // empty second answer keeps its heading, which is why four newlines stand before its rule;
  // dropping it would shift the numbers that follow.
  EXPECT_EQ(calls[4].user, std::string(kSensitivityIntro) +
                               "### Chapter 1 Analysis Report\n\nr1\n\n---\n\n"
                               "### Chapter 2 Analysis Report\n\n\n\n---\n\n"
                               "### Chapter 3 Analysis Report\n\nr3\n\n---\n\n"
                               "### Chapter 4 Analysis Report\n\nr4\n\n---\n\n"
                               "Now write the synthesised final sensitivity report.");
  // Read back from disk, since the command has to save the answer as well as return it.
  const AiResults saved = load_ai_results_file(book.string());
  ASSERT_TRUE(saved.sensitivity);
  EXPECT_EQ(saved.sensitivity->content, "final report");
  EXPECT_EQ(saved.sensitivity->model, "test-model");
}

TEST_F(MultiStepText, SensitivityWithoutNotesSendsTheChapterAlone) {
  const auto book = make_book(
      {{{SpineEntryType::Chapter, "one", "One"}, testing::paragraphs_doc({"Alpha"}).c_str()}});
  replies({"r1", "done"});
  ASSERT_TRUE(ai_sensitivity_read(progress(), book.string()).ok());
  // With no notes, both the intro and the rule after it disappear; an empty story-bible block must
  // not be sent.
  EXPECT_EQ(sent_users()[0], "## Chapter to Analyse: \"One\"\n\nAlpha ");
}

TEST_F(MultiStepText, BlurbWithinTheBudgetIsOneCallOverTheWholeText) {
  const auto book = four_sections();
  add_note(book);
  replies({"three blurbs"});
  auto answer = ai_generate_blurb_from_manuscript(progress(), book.string(), "Noir");
  ASSERT_TRUE(answer.ok()) << answer.error();
  EXPECT_EQ(answer->content, "three blurbs");
  // The total is the number of model calls planned, here one, because the manuscript fits into a
  // single request.
  EXPECT_EQ(events(), (Strings{"1/1 Reading manuscript and generating blurb..."}));
  const auto calls = sent();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].system, kBlurbFromManuscriptPrompt);
  // Genre, story bible and manuscript come in this order. Sections carry a "# " title and are
  // joined by a rule, with none after the last one.
  EXPECT_EQ(
      calls[0].user,
      "Genre: Noir\n\n## Story Bible\n\n## Mira (character)\n- Age: 30\n\n\n## Full Manuscript\n\n"
      "# Preface\n\nHello \n\n---\n\n# One\n\nAlpha \n\n---\n\n# Two\n\nBeta \n\n---\n\n# "
      "Afterword\n\nBye ");
  const AiResults saved = load_ai_results_file(book.string());
  ASSERT_TRUE(saved.blurb);
  EXPECT_EQ(saved.blurb->content, "three blurbs");
  // The "-" can come only from a missing genre, so the check tells a saved value from an absent
  // one.
  EXPECT_EQ(saved.genre.value_or("-"), "Noir");
}

TEST_F(MultiStepText, BlurbOverTheBudgetSummarisesEachSectionFirst) {
  // Two sections of 300,000 bytes: over the 127,500-token budget of an
  // unlisted model.
  const std::string long_text(300'000, 'w');
  const auto book = make_book(
      {{{SpineEntryType::Chapter, "one", "One"}, testing::paragraphs_doc({long_text}).c_str()},
       {{SpineEntryType::Chapter, "two", "Two"}, testing::paragraphs_doc({long_text}).c_str()}});
  // Two summaries and the final blurb make three calls, which is also the total shown in the
  // progress events.
  replies({"sum one", "sum two", "blurb"});
  auto answer = ai_generate_blurb_from_manuscript(progress(), book.string(), "");
  ASSERT_TRUE(answer.ok()) << answer.error();
  EXPECT_EQ(events(), (Strings{"1/3 Summarising chapter: One...", "2/3 Summarising chapter: Two...",
                               "3/3 Generating blurb from chapter digests..."}));
  const auto calls = sent();
  ASSERT_EQ(calls.size(), 3u);
  EXPECT_EQ(calls[0].system, kChapterSummaryPrompt);
  // A section goes to its summary call uncut: the full 300,000 bytes plus the space that ends the
  // paragraph.
  EXPECT_EQ(calls[1].user, "Chapter: \"Two\"\n\n" + long_text + " ");
  // The digests replace the manuscript text under "## " titles. The empty genre still leaves its
  // line in place, and without notes there is no story-bible block.
  EXPECT_EQ(calls[2].user, "Genre: \n\n## Full Manuscript\n\n## One\nsum one\n\n## Two\nsum two");
  EXPECT_EQ(load_ai_results_file(book.string()).genre.value_or("-"), "")
      << "an empty genre is saved as given";
}

// Chapters are checked in book order, because the facts taken from one answer become the ledger
// sent with the next chapter. Contradictions are collected on the side and reach the model only in
// the final call.
TEST_F(MultiStepText, ConsistencyCarriesTheLedgerAndLogsContradictions) {
  const auto book = four_sections();
  // Each answer tries a reading rule: facts without a subject or detail, JSON inside a code fence,
  // an array where an object is expected, and an answer lacking newFacts with a bare number among
  // its contradictions. None of them may fail the run.
  replies({
      R"({"contradictions":[],"newFacts":[{"category":"character","subject":"Mira","detail":"green eyes","quote":"q"},)"
      R"({"subject":"Tom","detail":""},{"subject":"","detail":"x"},{"subject":"Inn","detail":"on the hill"}]})",
      "```json\n{\"contradictions\":[{\"fact\":\"green eyes\",\"conflict\":\"blue "
      "eyes\"}],\"newFacts\":[]}\n```",
      "[1, 2]",
      R"({"contradictions":[{"fact":"a","conflict":"b","quote":"c","severity":"high"},7]})",
      "the report",
  });
  auto answer = ai_consistency_check(progress(), book.string());
  ASSERT_TRUE(answer.ok()) << answer.error();
  EXPECT_EQ(answer->content, "the report");
  EXPECT_EQ(events(), (Strings{"1/5 Checking chapter: Preface...", "2/5 Checking chapter: One...",
                               "3/5 Checking chapter: Two...", "4/5 Checking chapter: Afterword...",
                               "5/5 Compiling consistency report..."}));
  const auto calls = sent();
  ASSERT_EQ(calls.size(), 5u);
  EXPECT_EQ(calls[0].system, kConsistencyChapterPrompt);
  EXPECT_EQ(calls[0].user,
            std::string(kFirstLedger) + "## Chapter to Analyse: \"Preface\"\n\nHello ");
  // Two of the four facts survive. Tom has an empty detail and another fact an empty subject, so
  // both are dropped; the Inn names no category and is listed as "other". The chapter title
  // records where a fact was established.
  const std::string ledger =
      "## Facts Ledger (established in earlier chapters)\n- [character] Mira: green eyes (ch: "
      "Preface)\n"
      "- [other] Inn: on the hill (ch: Preface)\n\n\n---\n\n";
  EXPECT_EQ(calls[1].user, ledger + "## Chapter to Analyse: \"One\"\n\nAlpha ");
  // Still the Preface's two facts: the second and third answers add none, and the conflicting
  // "blue eyes" is not taken up as a fact.
  EXPECT_EQ(calls[3].user, ledger + "## Chapter to Analyse: \"Afterword\"\n\nBye ");
  EXPECT_EQ(calls[4].system, kConsistencySynthesisPrompt);
  // Only chapters with contradictions get a heading, numbered by their place in the book, so One
  // is 2 and Afterword is 4. A missing severity becomes medium and a missing quote stays empty;
  // the bare 7 turns into an entry with empty fields. The closing chapter order still names all
  // four sections.
  EXPECT_EQ(calls[4].user, std::string(kConsistencyIntro) +
                               "### One (Chapter 2)\n- [medium] Established: \"green eyes\". This "
                               "chapter: \"blue eyes\". Quote: \"\"\n\n"
                               "### Afterword (Chapter 4)\n- [high] Established: \"a\". This "
                               "chapter: \"b\". Quote: \"c\"\n"
                               "- [medium] Established: \"\". This chapter: \"\". Quote: \"\"\n\n"
                               "\n\n---\n\nChapter order: Preface, One, Two, Afterword\n\nNow "
                               "write the final consistency report.");
  EXPECT_EQ(load_ai_results_file(book.string()).consistency->content, "the report");
}

TEST_F(MultiStepText, ConsistencyWithoutContradictionsMakesNoFinalCall) {
  const auto book = four_sections();
  add_note(book);
  // One queued answer serves all four chapter calls here.
  replies({R"({"contradictions":[],"newFacts":[]})"});
  auto answer = ai_consistency_check(progress(), book.string());
  ASSERT_TRUE(answer.ok()) << answer.error();
  EXPECT_EQ(answer->content, kNoContradictionsReport);
  // The fifth step is announced although no call follows, so the progress shown still reaches its
  // total of five.
  EXPECT_EQ(events().size(), 5u);
  EXPECT_EQ(events().back(), "5/5 Compiling consistency report...");
  const auto users = sent_users();
  ASSERT_EQ(users.size(), 4u);
  // The story bible precedes the ledger, each closed by its own rule. It is sent with the second
  // chapter as well, not just the first.
  EXPECT_EQ(
      users[1],
      "## Story Bible (author-defined reference)\n\n## Mira (character)\n- Age: 30\n\n\n---\n\n" +
          std::string(kFirstLedger) + "## Chapter to Analyse: \"One\"\n\nAlpha ")
      << "no fact recorded yet: the first-chapter ledger again";
  EXPECT_EQ(load_ai_results_file(book.string()).consistency->content, kNoContradictionsReport);
}

}  // namespace
}  // namespace korvi::llm
