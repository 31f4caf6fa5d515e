// The AI commands through the command table, end to end against the fake LLM
// service: settings with the key masked, saved results, statistics and
// estimates, and the five single-call commands with their prompts.
#include <gtest/gtest.h>

#include "commands/support/call.hpp"
#include "llm/llm_client.hpp"
#include "llm/llm_test_support.hpp"
#include "llm/prompts.hpp"
#include "llm/settings.hpp"
#include "model/ai_results.hpp"
#include "support/fake_llm_server.hpp"

namespace korvi::commands {
namespace {

using korvi::testing::FakeLlmServer;
using korvi::testing::FakeReply;
using korvi::testing::read_file;
using korvi::testing::write_file;
using testing::call;
using testing::error_text;

std::string quoted(const std::string& text) { return json_string_literal(text); }

class AiCommands : public korvi::testing::LlmTest {
 protected:
  FakeLlmServer server_;

  LlmConfig use_fake(const std::string& key = "sk-fake-0123456789") {
    LlmConfig c = korvi::testing::config_for(LlmProvider::OpenAi, server_.base_url(), key);
    EXPECT_TRUE(llm::save_llm_config(c).ok());
    return c;
  }
  std::filesystem::path project() {
    auto dir = root() / "book";
    if (!std::filesystem::exists(dir / "korvi.json")) dir = make_book({});
    return dir;
  }
  std::string args_with_project(const std::string& rest) {
    return R"({"projectPath":)" + quoted(project().string()) + "," + rest + "}";
  }
};

TEST_F(AiCommands, SettingsAnswerTheDefaultsAndNeverTheKey) {
  EXPECT_EQ(
      call("get_llm_config", "{}").answer.json,
      R"({"provider":"openai","apiKey":"","model":"gpt-4o-mini","baseUrl":"","maxTokens":2048})");
  EXPECT_EQ(call("is_llm_configured", "{}").answer.json, "false");

  auto saved = call(
      "save_llm_config",
      R"({"config":{"provider":"anthropic","apiKey":"sk-ant-secret-9876","model":"claude-haiku-4-5"}})");
  EXPECT_EQ(saved.answer.json, "null");
  EXPECT_EQ(call("is_llm_configured", "{}").answer.json, "true");
  const std::string shown = call("get_llm_config", "{}").answer.json;
  EXPECT_EQ(shown.find("secret"), std::string::npos) << shown;
  EXPECT_NE(shown.find("9876"), std::string::npos) << "the last four characters identify the key";
  EXPECT_EQ(read_file(settings_file()).find("secret"), std::string::npos);

  // The dialog saves what it was given: the mask keeps the key.
  auto parsed = testing::parse(shown);
  const std::string mask = *parsed.find_string("apiKey");
  EXPECT_EQ(
      call("save_llm_config", R"({"config":{"provider":"anthropic","apiKey":)" + quoted(mask) +
                                  R"(,"model":"claude-sonnet-4-5","maxTokens":100}})")
          .answer.json,
      "null");
  LlmConfig stored = llm::load_llm_config();
  EXPECT_EQ(stored.api_key, "sk-ant-secret-9876");
  EXPECT_EQ(stored.model, "claude-sonnet-4-5");
  EXPECT_EQ(stored.max_tokens, 100u);
}

TEST_F(AiCommands, AKeyThatNoLongerUnsealsIsNeverSent) {
  for (LlmProvider provider : {LlmProvider::OpenAi, LlmProvider::Anthropic, LlmProvider::Custom}) {
    SCOPED_TRACE(to_string(provider));
    ASSERT_TRUE(llm::save_llm_config(
                    korvi::testing::config_for(provider, server_.base_url(), "sk-fake-0123456789"))
                    .ok());
    const auto key_file = settings_dir() / "llm.key";
    const std::string good = read_file(key_file);
    std::filesystem::remove(key_file);
    const std::size_t before = server_.request_count();

    EXPECT_EQ(call("is_llm_configured", "{}").answer.json, "false");
    const std::string shown = call("get_llm_config", "{}").answer.json;
    EXPECT_TRUE(shown.ends_with(R"("apiKey":"","model":"test-model","baseUrl":")" +
                                server_.base_url() +
                                R"(","maxTokens":2048,"apiKeyUnreadable":true})"))
        << shown;
    auto outcome = call("ai_realism_check", R"({"passage":"P","question":"Q"})");
    EXPECT_EQ(error_text(outcome.answer), llm::kLlmNotConfigured);
    EXPECT_EQ(server_.request_count(), before) << "nothing is sent";

    write_file(key_file, good);
    EXPECT_EQ(call("is_llm_configured", "{}").answer.json, "true");
    EXPECT_EQ(call("get_llm_config", "{}").answer.json.find("apiKeyUnreadable"), std::string::npos);
    EXPECT_TRUE(call("ai_realism_check", R"({"passage":"P","question":"Q"})").answer.ok);
    ASSERT_EQ(server_.request_count(), before + 1);
    const auto sent = server_.requests().back();
    const std::string* bearer = sent.header("Authorization");
    const std::string* api_key = sent.header("x-api-key");
    EXPECT_EQ(bearer ? *bearer : *api_key, provider == LlmProvider::Anthropic
                                               ? "sk-fake-0123456789"
                                               : "Bearer sk-fake-0123456789");
  }
}

TEST_F(AiCommands, KeywordsAreAskedWithTheirPromptAndStored) {
  const LlmConfig config = use_fake();
  write_file(
      project() / "ai-results.json",
      R"({"blurb":{"content":"B","generatedAt":"2026-01-01T00:00:00+00:00","model":"m"},"genre":"Noir"})");
  server_.reply_text("```json\n[\"a\"]\n```");
  auto outcome =
      call("ai_generate_keywords", args_with_project(R"("blurb":"A detective.","genre":"Crime")"));
  ASSERT_TRUE(outcome.answer.ok) << outcome.answer.json;
  EXPECT_EQ(outcome.answer.json, R"({"content":"```json\n[\"a\"]\n```"})")
      << "answered with its fence";

  const auto sent = server_.requests();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].body, llm::build_llm_request(config, llm::kKeywordsPrompt,
                                                 "Genre: Crime\n\nBlurb:\nA detective.")
                              .body);
  EXPECT_EQ(*sent[0].header("Authorization"), "Bearer sk-fake-0123456789");

  korvi::AiResults results = ai_results_from_json(read_file(project() / "ai-results.json")).value();
  ASSERT_TRUE(results.keywords && results.blurb);
  EXPECT_EQ(results.keywords->content, "```json\n[\"a\"]\n```");
  EXPECT_EQ(results.keywords->model, "test-model");
  EXPECT_EQ(results.genre.value_or(""), "Noir") << "keywords leave the genre alone";
}

TEST_F(AiCommands, TheFiveCommandsSendTheirMessagesAndStoreTheirEntries) {
  const LlmConfig config = use_fake();
  server_.reply_text("reply");
  struct Case {
    const char* command;
    std::string args;
    std::string_view system;
    std::string user;
  };
  const Case cases[] = {
      {"ai_realism_check", R"({"passage":"One.\n\nTwo.","question":"Which knot?"})",
       llm::kRealismPrompt,
       "Here is the passage from my manuscript:\n\n---\nOne.\n\nTwo.\n---\n\nMy question: Which "
       "knot?"},
      {"ai_generate_blurb", args_with_project(R"("synopsis":"S","genre":"G")"), llm::kBlurbPrompt,
       "Genre: G\n\nSynopsis:\nS"},
      {"ai_generate_categories", args_with_project(R"("blurb":"B","genre":"G")"),
       llm::kCategoriesPrompt, "Genre: G\n\nDescription:\nB"},
      {"ai_comp_titles", args_with_project(R"("blurb":"B","genre":"G","themes":"")"),
       llm::kCompTitlesPrompt, "Genre: G\n\nThemes: \n\nDescription:\nB"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.command);
    auto outcome = call(c.command, c.args);
    EXPECT_EQ(outcome.answer.json, R"({"content":"reply"})");
    EXPECT_EQ(server_.requests().back().body,
              llm::build_llm_request(config, c.system, c.user).body);
  }
  korvi::AiResults r = ai_results_from_json(read_file(project() / "ai-results.json")).value();
  EXPECT_TRUE(r.blurb && r.categories && r.comps);
  EXPECT_FALSE(r.keywords);
  EXPECT_EQ(r.genre.value_or("-"), "G");
  EXPECT_EQ(r.themes.value_or("-"), "") << "an empty themes argument is stored as given";
}

TEST_F(AiCommands, WithoutAProjectNothingIsWritten) {
  use_fake();
  for (const char* args :
       {R"({"blurb":"B","genre":"G"})", R"({"projectPath":null,"blurb":"B","genre":"G"})",
        R"({"projectPath":"","blurb":"B","genre":"G"})"}) {
    SCOPED_TRACE(args);
    auto outcome = call("ai_generate_categories", args);
    EXPECT_TRUE(outcome.answer.ok) << outcome.answer.json;
  }
  EXPECT_FALSE(std::filesystem::exists("ai-results.json"));
  // A project folder that does not exist: the reply all the same.
  auto outcome =
      call("ai_generate_keywords", R"({"projectPath":)" + quoted((root() / "nowhere").string()) +
                                       R"(,"blurb":"B","genre":"G"})");
  EXPECT_EQ(outcome.answer.json, R"({"content":"fake reply"})");
  EXPECT_FALSE(std::filesystem::exists(root() / "nowhere"));
}

// Every file under `folder` whose name begins with "ai-results.json".
std::vector<std::string> results_files_under(const std::filesystem::path& folder) {
  std::vector<std::string> found;
  for (const auto& e : std::filesystem::recursive_directory_iterator(folder)) {
    if (e.path().filename().string().starts_with("ai-results.json"))
      found.push_back(e.path().string());
  }
  return found;
}

TEST_F(AiCommands, ResultsAreWrittenIntoProjectsOnly) {
  namespace fs = std::filesystem;
  use_fake();
  const fs::path book = project();
  korvi::testing::TempDir outside_home;
  const fs::path outside = outside_home.path();
  fs::create_directories(root() / "plain" / "sub");
  fs::create_directories(root() / ".korvi" / "projects");
  fs::create_directories(book / "notes");
  fs::create_directories(root() / "not-a-book" / "korvi.json");  // a folder, not the manifest
  fs::create_directory_symlink(outside, root() / ".korvi" / "projects" / "link");
  fs::create_directory_symlink(outside, root() / "outside-link");
  const auto cwd = fs::current_path();
  fs::current_path(root() / "plain" / "sub");

  const std::vector<std::string> no_project = {
      root().string(),
      (root() / "plain").string(),
      (root() / ".korvi" / "projects").string(),
      (book / "notes").string(),
      (book / "..").string(),
      (book / "notes" / ".." / "..").string(),
      "../",
      "..",
      (root() / ".korvi" / "projects" / "link").string(),
      (root() / "outside-link").string(),
      outside.string(),
      (book / "korvi.json").string(),
      (root() / "not-a-book").string(),
      (root() / "nowhere").string(),
  };
  const std::string texts = R"("blurb":"B","synopsis":"S","genre":"G","themes":"T")";
  const char* single_calls[] = {"ai_generate_blurb", "ai_generate_keywords",
                                "ai_generate_categories", "ai_comp_titles"};
  for (const std::string& path : no_project) {
    SCOPED_TRACE(path);
    auto saved = call("save_ai_results_data",
                      R"({"projectPath":)" + quoted(path) + R"(,"data":{"genre":"x"}})");
    EXPECT_TRUE(error_text(saved.answer).starts_with("Failed to write AI results: "))
        << saved.answer.json;
    for (const char* command : single_calls) {
      auto outcome = call(command, R"({"projectPath":)" + quoted(path) + "," + texts + "}");
      EXPECT_EQ(outcome.answer.json, R"({"content":"fake reply"})") << command;
    }
  }
  fs::current_path(cwd);
  EXPECT_EQ(results_files_under(root()), std::vector<std::string>{});
  EXPECT_EQ(results_files_under(outside), std::vector<std::string>{});

  // A project, also reached through "..", keeps its results.
  for (const fs::path& path : {book, book / "notes" / ".."}) {
    SCOPED_TRACE(path.string());
    fs::remove(book / "ai-results.json");
    EXPECT_EQ(call("save_ai_results_data",
                   R"({"projectPath":)" + quoted(path.string()) + R"(,"data":{"genre":"x"}})")
                  .answer.json,
              "null");
    for (const char* command : single_calls) {
      EXPECT_TRUE(call(command, R"({"projectPath":)" + quoted(path.string()) + "," + texts + "}")
                      .answer.ok);
    }
    const korvi::AiResults r = ai_results_from_json(read_file(book / "ai-results.json")).value();
    EXPECT_TRUE(r.blurb && r.keywords && r.categories && r.comps);
  }
}

TEST_F(AiCommands, AnLlmFailureLeavesTheResultsFileByteForByte) {
  const std::string before = "{\n  \"genre\": \"Noir\",\n  \"unknown\": [1, 2]\n}";
  write_file(project() / "ai-results.json", before);
  // Unusable settings: no request at all.
  auto unconfigured = call("ai_generate_keywords", args_with_project(R"("blurb":"B","genre":"G")"));
  EXPECT_EQ(error_text(unconfigured.answer), llm::kLlmNotConfigured);
  EXPECT_EQ(server_.request_count(), 0u);
  use_fake();
  server_.script({FakeReply::json(500, "overloaded")});
  auto failed =
      call("ai_comp_titles", args_with_project(R"("blurb":"B","genre":"G","themes":"T")"));
  EXPECT_EQ(error_text(failed.answer), "API error (500 Internal Server Error): overloaded");
  EXPECT_EQ(read_file(project() / "ai-results.json"), before);
}

TEST_F(AiCommands, AnArgumentFaultMakesNoRequest) {
  use_fake();
  auto outcome = call("ai_realism_check", R"({"passage":"It rained."})");
  EXPECT_EQ(error_text(outcome.answer),
            "invalid args `question` for command `ai_realism_check`: command ai_realism_check "
            "missing required key "
            "question");
  EXPECT_EQ(server_.request_count(), 0u);
}

TEST_F(AiCommands, SavedResultsThroughTheirCommands) {
  EXPECT_EQ(call("load_ai_results", args_with_project("\"x\":0")).answer.json, "{}");
  EXPECT_EQ(call("save_ai_results_data", args_with_project(R"("data":{})")).answer.json, "null");
  EXPECT_EQ(read_file(project() / "ai-results.json"), "{}");
  EXPECT_EQ(call("save_ai_results_data",
                 args_with_project(R"("data":{"themes":"T","blurb":["c","t","m"]})"))
                .answer.json,
            "null");
  EXPECT_EQ(call("load_ai_results", args_with_project("\"x\":0")).answer.json,
            R"({"blurb":{"content":"c","generatedAt":"t","model":"m"},"themes":"T"})");
  auto missing =
      call("save_ai_results_data",
           R"({"projectPath":)" + quoted((root() / "nowhere").string()) + R"(,"data":{}})");
  EXPECT_TRUE(error_text(missing.answer).starts_with("Failed to write AI results: "))
      << missing.answer.json;
}

TEST_F(AiCommands, StatisticsAndEstimatesOfABook) {
  const auto book = make_book({{{SpineEntryType::Chapter, "one", "One"},
                                korvi::testing::paragraphs_doc({"Hello", "World"}).c_str()}});
  const std::string args = R"({"projectPath":)" + quoted(book.string()) + "}";
  EXPECT_EQ(
      call("ai_manuscript_stats", args).answer.json,
      R"({"chapters":[{"file":"one","title":"One","entryType":"chapter","text":"Hello World ","wordCount":2,"tokenEstimate":3}],"totalWords":2,"totalTokens":5,"needsDigest":false,"fullText":""})");
  const std::pair<const char*, const char*> estimates[] = {
      {"ai_estimate_blurb", R"("inputTokens":505,)"},
      {"ai_estimate_bible", R"("inputTokens":2003,)"},
      {"ai_estimate_timeline", R"("inputTokens":503,)"},
      {"ai_estimate_consistency", R"("inputTokens":1203,)"},
      {"ai_estimate_sensitivity", R"("inputTokens":3003,)"},
  };
  for (const auto& [command, part] : estimates) {
    auto outcome = call(command, args);
    EXPECT_NE(outcome.answer.json.find(part), std::string::npos)
        << command << " " << outcome.answer.json;
  }
  EXPECT_NE(call("ai_estimate_derived", R"({"operation":"comps"})")
                .answer.json.find(R"("outputTokensEstimate":600,)"),
            std::string::npos);
  auto missing = call("ai_estimate_bible", R"({"projectPath":"/no/such/book"})");
  EXPECT_TRUE(error_text(missing.answer).starts_with("Failed to read project manifest: "));
}

}  // namespace
}  // namespace korvi::commands
