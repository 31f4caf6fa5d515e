// JSON replies: one enclosing fence removed, and exactly one corrective retry.
#include <gtest/gtest.h>

#include "base/json_text.hpp"
#include "llm/json_reply.hpp"
#include "llm/llm_test_support.hpp"
#include "support/fake_llm_server.hpp"

namespace korvi::llm {
namespace {

using testing::FakeLlmServer;
using testing::FakeReply;

// Checks how a model's reply becomes a JSON value: an enclosing code fence is stripped, the rest
// is parsed, and a failed parse leads to one further request with a corrective suffix. The
// stripping is tested alone on strings, the retry through a fake server whose scripted replies and
// request count show how often the model was asked. Errors of the service itself must come back
// without a retry.
TEST(StripJsonFences, Cases) {
  const std::pair<std::string, std::string> cases[] = {
      {"```json\n[1,2]\n```", "[1,2]"},
      {" \n\t```json\n{\"a\":1}\n```\n\n", "{\"a\":1}"},
      {"```\n[1]\n```", "[1]"},
      {"```JSON\n[1]\n```", "JSON\n[1]"},
      {"```json```", ""},
      {"``````", ""},
      {"```json", "```json"},
      {"`````", "`````"},
      {"```json\n[1]\n```\nHope this helps!", "```json\n[1]\n```\nHope this helps!"},
      {"Here:\n```json\n[1]\n```", "Here:\n```json\n[1]\n```"},
      {"\xE3\x80\x80[1]\xC2\xA0", "[1]"},  // ideographic and no-break space are white space too
      {"  plain  ", "plain"},
  };
  // A fence goes only when it opens and closes the trimmed text, so prose before or after it
  // leaves everything in place. Six backticks are an empty fenced text, but five are too few for
  // two fences. The "json" tag is matched in lower case only; "JSON" stays behind as text, which
  // the parser later rejects.
  for (const auto& [in, out] : cases) EXPECT_EQ(strip_json_fences(in), out) << in;
}

class JsonReplies : public ::testing::Test {
 protected:
  // Members are initialised in the order they are declared, so the server must stay above the
  // configuration that asks for its address.
  FakeLlmServer server_;
  LlmConfig config_ = testing::config_for(LlmProvider::Custom, server_.base_url(), "");

  void replies(const std::vector<std::string>& texts) {
    std::vector<FakeReply> script;
    for (const auto& t : texts) {
      testing::RecordedRequest r;
      // The custom provider posts to this path, so the canned reply has to take the form that
      // belongs to it.
      r.path = "/v1/chat/completions";
      script.push_back(testing::canned_reply(r, t));
    }
    server_.script(std::move(script));
  }
};

TEST_F(JsonReplies, AParsableFirstReplyNeedsOneRequest) {
  // A bare null or number is a complete JSON value too and must not set off the retry.
  const std::pair<const char*, const char*> cases[] = {
      {"```json\n[1,2]\n```", "[1,2]"}, {"null", "null"}, {" 42\n", "42"}};
  for (const auto& [text, value] : cases) {
    replies({text});
    // The server counts over the whole test, so each case compares with the count before it.
    const std::size_t before = server_.request_count();
    auto v = llm_complete_json(config_, "s", "u");
    ASSERT_TRUE(v.ok()) << v.error();
    EXPECT_EQ(json::json_to_compact_string(*v), value);
    EXPECT_EQ(server_.request_count(), before + 1);
  }
}

TEST_F(JsonReplies, ProseIsRetriedOnceWithTheSuffix) {
  replies({"Sure! Here are the entities.", "```json\n{\"ok\":true}\n```"});
  auto v = llm_complete_json(config_, "sys", "the user message");
  ASSERT_TRUE(v.ok()) << v.error();
  EXPECT_EQ(json::json_to_compact_string(*v), R"({"ok":true})");
  const auto sent = server_.requests();
  ASSERT_EQ(sent.size(), 2u);
  const LlmRequest first = build_llm_request(config_, "sys", "the user message");
  // The retry repeats the original message with the suffix appended and does not include the bad
  // reply. Comparing whole bodies also shows that the system prompt stays the same.
  const LlmRequest second = build_llm_request(
      config_, "sys", std::string("the user message") + std::string(kJsonRetrySuffix));
  EXPECT_EQ(sent[0].body, first.body);
  EXPECT_EQ(sent[1].body, second.body);
  // Fixes the length of the suffix, so a change to its wording is noticed here.
  EXPECT_EQ(kJsonRetrySuffix.size(), 145u);
}

TEST_F(JsonReplies, TwoBadRepliesGiveTheSecondReadersMessage) {
  // The second reply would be fine but for its upper-case tag: stripped, it starts with "JSON" and
  // fails to parse. There is no third request.
  replies({"no json here", "```JSON\n[1]\n```"});
  auto v = llm_complete_json(config_, "s", "u");
  ASSERT_FALSE(v.ok());
  EXPECT_TRUE(v.error().starts_with("LLM returned invalid JSON after retry: ")) << v.error();
  EXPECT_NE(v.error().find(" at line 1 column "), std::string::npos) << v.error();
  EXPECT_EQ(server_.request_count(), 2u);
}

TEST_F(JsonReplies, AnLlmErrorPassesThroughWithoutRetry) {
  server_.script({FakeReply::json(429, "slow down")});
  auto v = llm_complete_json(config_, "s", "u");
  ASSERT_FALSE(v.ok());
  EXPECT_EQ(v.error(), "API error (429 Too Many Requests): slow down");
  EXPECT_EQ(server_.request_count(), 1u);

  replies({"prose"});
  // The service's error keeps its own text and does not get the "invalid JSON after retry" prefix.
  server_.script({FakeReply::json(500, "down")});
  v = llm_complete_json(config_, "s", "u");
  ASSERT_FALSE(v.ok());
  EXPECT_EQ(v.error(), "API error (500 Internal Server Error): down");
}

}  // namespace
}  // namespace korvi::llm
