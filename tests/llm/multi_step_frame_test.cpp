// What the five multi-step commands share: a failing call ends the run with
// its error and saves nothing, a book without sections, a project that cannot
// be opened, and section names that would lead out of the project.
#include <gtest/gtest.h>

#include "llm/llm_client.hpp"
#include "llm/multi_step_commands.hpp"
#include "llm/multi_step_prompts.hpp"
#include "llm/multi_step_test_support.hpp"
#include "llm/saved_results.hpp"

namespace korvi::llm {
namespace {

using Strings = std::vector<std::string>;
using testing::read_file;
using testing::write_file;

// A command run to its answer: the result's JSON form, or the error text.
struct Command {
  const char* name;
  // One signature for all commands, so that the tests can loop over them.
  std::function<Result<std::string>(const ProgressReport&, const std::string&)> run;
};

// Each command has its own result type. Turning the value into JSON text and passing an error on
// unchanged brings them all to Result<std::string>, which lets them share one table.
template <class T>
Result<std::string> as_json(Result<T> r) {
  if (!r.ok()) return r.take_error();
  return to_compact_json(r.value());
}

// Tests look commands up by these names, so a name used in a test row must be listed here. "G" is
// the genre that only the blurb takes; it returns as "Genre: G" in the message of the empty book
// below.
const Command kCommands[] = {
    {"blurb",
     [](auto& p, auto& b) { return as_json(ai_generate_blurb_from_manuscript(p, b, "G")); }},
    {"sensitivity", [](auto& p, auto& b) { return as_json(ai_sensitivity_read(p, b)); }},
    {"consistency", [](auto& p, auto& b) { return as_json(ai_consistency_check(p, b)); }},
    {"bible", [](auto& p, auto& b) { return as_json(ai_generate_bible(p, b)); }},
    {"timeline", [](auto& p, auto& b) { return as_json(ai_generate_timeline(p, b)); }},
};

class MultiStepFrame : public testing::MultiStepTest {};

// Each row picks a command and the call that fails, then checks the error, the progress so far,
// the number of requests and the untouched results file.
TEST_F(MultiStepFrame, AFailingCallEndsTheRunAndSavesNothing) {
  const auto book = four_sections();
  const std::string before = "{\n  \"themes\": \"Loss\"\n}";
  // A contradiction in every reply, so the consistency check makes its final call.
  const std::string reply = R"([{"name":"X"}])";
  // With no contradictions found, the check ends without a final call, and the row that fails at
  // call 5 would never reach its failure.
  const std::string consistency_reply = R"({"contradictions":[{"fact":"a"}]})";
  struct Case {
    const char* command;
    // Counted from 1. For four sections, calls 1 to 4 are the sections and 5 is the final one; the
    // timeline has only its two chapters.
    std::size_t fail_at;
    // The failing call's own event is included, since progress is reported before the request goes
    // out.
    Strings events;
  };
  const Case cases[] = {
      {"blurb", 1, {"1/1 Reading manuscript and generating blurb..."}},
      {"sensitivity", 1, {"1/5 Analysing chapter: Preface..."}},
      {"sensitivity",
       3,
       {"1/5 Analysing chapter: Preface...", "2/5 Analysing chapter: One...",
        "3/5 Analysing chapter: Two..."}},
      {"sensitivity",
       5,
       {"1/5 Analysing chapter: Preface...", "2/5 Analysing chapter: One...",
        "3/5 Analysing chapter: Two...", "4/5 Analysing chapter: Afterword...",
        "5/5 Compiling final sensitivity report..."}},
      {"consistency", 2, {"1/5 Checking chapter: Preface...", "2/5 Checking chapter: One..."}},
      {"consistency",
       5,
       {"1/5 Checking chapter: Preface...", "2/5 Checking chapter: One...",
        "3/5 Checking chapter: Two...", "4/5 Checking chapter: Afterword...",
        "5/5 Compiling consistency report..."}},
      {"bible",
       4,
       {"1/5 Extracting entities: Preface...", "2/5 Extracting entities: One...",
        "3/5 Extracting entities: Two...", "4/5 Extracting entities: Afterword..."}},
      {"bible",
       5,
       {"1/5 Extracting entities: Preface...", "2/5 Extracting entities: One...",
        "3/5 Extracting entities: Two...", "4/5 Extracting entities: Afterword...",
        "5/5 Consolidating entities..."}},
      {"timeline", 2, {"1/2 Extracting timeline: One...", "2/2 Extracting timeline: Two..."}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.command) + " failing at call " + std::to_string(c.fail_at));
    write_file(book / "ai-results.json", before);
    // The names are compared as std::string because == on two char pointers would compare
    // addresses. The result is dereferenced directly, so a name absent from kCommands must not
    // appear in the rows.
    const Command& command =
        *std::find_if(std::begin(kCommands), std::end(kCommands),
                      [&](const Command& k) { return std::string(k.name) == c.command; });
    // Server and event list live for the whole test and keep growing from row to row, so each row
    // notes where it starts and checks only what it added.
    const std::size_t calls_before = server_.request_count();
    // Installs a new handler whose call counter starts at zero, so fail_at refers to this row's
    // calls and not to all requests so far.
    replies({std::string(c.command) == "consistency" ? consistency_reply : reply}, c.fail_at);
    const std::size_t events_before = events().size();
    auto answer = command.run(progress(), book.string());
    ASSERT_FALSE(answer.ok()) << answer.value();
    EXPECT_EQ(answer.error(), kServerError);
    const Strings all = events();
    // The blurb row leaves one event behind, for example, so the next row compares from index 1
    // onwards.
    EXPECT_EQ(Strings(all.begin() + static_cast<long>(events_before), all.end()), c.events);
    // Equality also shows that a server error is not tried again, unlike a reply that is not valid
    // JSON.
    EXPECT_EQ(server_.request_count() - calls_before, c.fail_at) << "no call after the failing one";
    EXPECT_EQ(read_file(book / "ai-results.json"), before);
  }
}

TEST_F(MultiStepFrame, AnInvalidJsonReplyTwiceEndsTheRun) {
  const auto book = four_sections();
  // Preface uses the first reply. One gets the second, which does not parse, and the retry gets
  // the third, so three requests are made and Two is never reached.
  replies({"[]", "not json", "still not json"});
  auto answer = ai_generate_bible(progress(), book.string());
  ASSERT_FALSE(answer.ok());
  // Only the fixed start is compared; the rest depends on the parser's message.
  EXPECT_TRUE(answer.error().starts_with("LLM returned invalid JSON after retry: "))
      << answer.error();
  EXPECT_EQ(server_.request_count(), 3u);
  EXPECT_FALSE(std::filesystem::exists(book / "ai-results.json"));
}

TEST_F(MultiStepFrame, ABookWithoutSections) {
  const auto book = no_sections();
  // The last reply repeats for all later calls, so this one serves every command: the blurb and
  // the sensitivity report take it as plain text, the bible as an empty array.
  replies({"[]"});
  struct Case {
    const char* command;
    Strings events;
    Strings users;  // the messages sent, in order
  };
  // Without sections only the final step is left, hence "1/1". The consistency check reports that
  // step but sends nothing, as there is nothing to compile, and the timeline has no step at all.
  const Case cases[] = {
      {"blurb",
       {"1/1 Reading manuscript and generating blurb..."},
       {"Genre: G\n\n## Full Manuscript\n\n"}},
      {"sensitivity",
       {"1/1 Compiling final sensitivity report..."},
       {"Below are the per-chapter sensitivity analysis reports. Synthesise them into a single "
        "final report "
        "following the format described in your instructions.\n\n---\n\nNow write the synthesised "
        "final sensitivity "
        "report."}},
      {"consistency", {"1/1 Compiling consistency report..."}, {}},
      {"bible",
       {"1/1 Consolidating entities..."},
       {"Below are the per-chapter entity extractions. Consolidate them into deduplicated story "
        "bible entries."
        "\n\n---\n\n\n\n---\n\nNow produce the consolidated JSON array."}},
      {"timeline", {}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.command);
    const std::size_t events_before = events().size();
    const std::size_t calls_before = server_.request_count();
    const Command& command =
        *std::find_if(std::begin(kCommands), std::end(kCommands),
                      [&](const Command& k) { return std::string(k.name) == c.command; });
    auto answer = command.run(progress(), book.string());
    ASSERT_TRUE(answer.ok()) << answer.error();
    const Strings all = events();
    EXPECT_EQ(Strings(all.begin() + static_cast<long>(events_before), all.end()), c.events);
    const Strings users = sent_users();
    // Requests and messages can share an index because sent() gives one message for each
    // well-formed request. A malformed one would be skipped there and shift the slice, but it
    // fails the test anyway.
    EXPECT_EQ(Strings(users.begin() + static_cast<long>(calls_before), users.end()), c.users);
  }
  // All five commands saved into the same file. Finding every entry at the end shows that a save
  // keeps what the others wrote.
  const AiResults saved = load_ai_results_file(book.string());
  EXPECT_EQ(saved.consistency->content, kNoContradictionsReport);
  EXPECT_EQ(saved.timeline->content, "[]");
  EXPECT_EQ(saved.bible_draft->content, "[]");
  EXPECT_TRUE(saved.blurb && saved.sensitivity);
}

TEST_F(MultiStepFrame, UnconfiguredSettingsFailAtTheFirstCallAfterItsEvent) {
  ASSERT_TRUE(save_llm_config(LlmConfig{}).ok());
  const auto book = four_sections();
  auto answer = ai_sensitivity_read(progress(), book.string());
  ASSERT_FALSE(answer.ok());
  EXPECT_EQ(answer.error(), kLlmNotConfigured);
  // The settings matter only when a call is made, so the first section is announced before the
  // error ends the run.
  EXPECT_EQ(events(), (Strings{"1/5 Analysing chapter: Preface..."}));
  // Nothing to ask: the consistency check of an empty book needs no settings.
  auto empty = ai_consistency_check(progress(), no_sections().string());
  ASSERT_TRUE(empty.ok()) << empty.error();
  EXPECT_EQ(empty->content, kNoContradictionsReport);
  // Neither run reached the server: one stopped for want of settings, the other had nothing to
  // ask.
  EXPECT_EQ(server_.request_count(), 0u);
  EXPECT_FALSE(std::filesystem::exists(book / "ai-results.json"));
}

TEST_F(MultiStepFrame, AProjectThatCannotBeOpenedSendsNothing) {
  const std::string nowhere = (root() / "nowhere").string();
  for (const auto& command : kCommands) {
    SCOPED_TRACE(command.name);
    auto answer = command.run(progress(), nowhere);
    ASSERT_FALSE(answer.ok());
    EXPECT_TRUE(answer.error().starts_with("Failed to read project manifest: ")) << answer.error();
  }
  // The manifest is read before the first progress report, so a project that cannot be opened
  // leaves no events.
  EXPECT_TRUE(events().empty());
  EXPECT_EQ(server_.request_count(), 0u);
  EXPECT_FALSE(std::filesystem::exists(nowhere));
}

TEST_F(MultiStepFrame, SectionNamesThatLeadOutOfTheProjectAreNotRead) {
  // A document beside the project folder, and one the chapter folder's
  // parent would reach; neither may end up in a prompt.
  write_file(root() / "secret.json", testing::paragraphs_doc({"SECRET"}));
  // The two nullptr entries are in the manifest but get no file from make_book. Joined to
  // book/chapters, "../../secret" plus ".json" leads to secret.json in the root. An absolute name
  // replaces the folder altogether when paths are joined, and leads to the same file.
  const auto book = make_book({
      {{SpineEntryType::Chapter, "../../secret", "Up two"}, nullptr},
      {{SpineEntryType::Chapter, (root() / "secret").string(), "Absolute"}, nullptr},
      {{SpineEntryType::Chapter, "one", "One"}, testing::paragraphs_doc({"Alpha"}).c_str()},
  });
  // One reply for the single section that is read, one for the final report.
  replies({"r", "final"});
  auto answer = ai_sensitivity_read(progress(), book.string());
  ASSERT_TRUE(answer.ok()) << answer.error();
  // The total is 2, not 4: the two refused sections are neither announced nor counted, and the run
  // goes on without an error.
  EXPECT_EQ(events(), (Strings{"1/2 Analysing chapter: One...",
                               "2/2 Compiling final sensitivity report..."}));
  for (const auto& user : sent_users()) EXPECT_EQ(user.find("SECRET"), std::string::npos) << user;
}

}  // namespace
}  // namespace korvi::llm
