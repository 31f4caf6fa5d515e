// The LLM client against the fake service: the exact request per provider,
// every error text in its order, and the guards on address, key, headers,
// time and size. Nothing here reaches beyond 127.0.0.1.
#include <gtest/gtest.h>

#include "llm/llm_client.hpp"
#include "llm/llm_test_support.hpp"
#include "support/fake_llm_server.hpp"

namespace korvi::llm {
namespace {

using testing::canned_reply;
using testing::config_for;
using testing::FakeLlmServer;
using testing::FakeReply;

// Short limits so that stuck servers end the call quickly.
LlmClientOptions quick() {
  LlmClientOptions o;
  o.connect_timeout = std::chrono::milliseconds(2000);
  // Shorter than the total limit, so a server that accepts the request and then says nothing is
  // given up after one second.
  o.silence_timeout = std::chrono::milliseconds(1000);
  o.total_timeout = std::chrono::milliseconds(5000);
  // This is 1,048,576 bytes, the number that the expected text of the endless reply names.
  o.max_reply_bytes = 1 << 20;
  return o;
}

// The "ok: " prefix keeps a success from passing for an expected error and lets a table of errors
// hold a successful case as well.
std::string error_of(const Result<std::string>& r) { return r.ok() ? "ok: " + *r : r.error(); }

// The whole text, or only its beginning when `want` ends in "…".
void expect_text(const std::string& got, std::string want) {
  const std::string ellipsis = "…";
  if (want.ends_with(ellipsis)) {
    // The ellipsis takes several bytes in UTF-8, so its own size is removed, not one character.
    // The parameter is a copy and may be shortened.
    want.resize(want.size() - ellipsis.size());
    EXPECT_TRUE(got.starts_with(want)) << got;
  } else {
    EXPECT_EQ(got, want);
  }
}

TEST(LlmRequest, TheBodiesAndHeadersPerProvider) {
  // An empty base address selects the provider's default one.
  LlmConfig openai = config_for(LlmProvider::OpenAi, "", "sk-1");
  LlmRequest r = build_llm_request(openai, "Sys \"x\"", "Hi\n");
  EXPECT_EQ(r.url, "https://api.openai.com/v1/chat/completions");
  EXPECT_EQ(
      r.body,
      R"({"max_tokens":2048,"messages":[{"content":"Sys \"x\"","role":"system"},{"content":"Hi\n","role":"user"}],"model":"test-model"})");
  // Vectors are compared, so the order of the headers is fixed along with their values. The wire
  // test below relies on the same order.
  const std::vector<std::pair<std::string, std::string>> openai_headers = {
      {"Content-Type", "application/json"}, {"Authorization", "Bearer sk-1"}};
  EXPECT_EQ(r.headers, openai_headers);

  LlmConfig anthropic = config_for(LlmProvider::Anthropic, "", "sk-ant");
  // Anthropic takes the system prompt as a top-level member, where the OpenAI form sends it as the
  // first message; the key goes into its own header without "Bearer".
  r = build_llm_request(anthropic, "S", "U");
  EXPECT_EQ(r.url, "https://api.anthropic.com/v1/messages");
  EXPECT_EQ(
      r.body,
      R"({"max_tokens":2048,"messages":[{"content":"U","role":"user"}],"model":"test-model","system":"S"})");
  const std::vector<std::pair<std::string, std::string>> anthropic_headers = {
      {"x-api-key", "sk-ant"},
      {"anthropic-version", "2023-06-01"},
      {"Content-Type", "application/json"}};
  EXPECT_EQ(r.headers, anthropic_headers);

  LlmConfig custom = config_for(LlmProvider::Custom, "", "");
  r = build_llm_request(custom, "S", "U");
  EXPECT_EQ(r.url, "http://localhost:11434/v1/chat/completions");
  ASSERT_EQ(r.headers.size(), 1u) << "no Authorization without a key";
}

TEST(LlmRequest, OnlyTrailingSlashesLeaveTheBaseAddress) {
  // Only the slashes at the very end are cut. A base that already ends in v1 therefore gets a
  // second one, and in the third case the space after the slash protects it from being removed.
  const std::pair<const char*, const char*> cases[] = {
      {"http://h/v1/", "http://h/v1/v1/chat/completions"},
      {"http://h//", "http://h/v1/chat/completions"},
      {"http://h/ ", "http://h/ /v1/chat/completions"},
      {"http://h:8080", "http://h:8080/v1/chat/completions"},
  };
  for (const auto& [base, url] : cases) {
    EXPECT_EQ(build_llm_request(config_for(LlmProvider::OpenAi, base), "s", "u").url, url);
  }
}

TEST(HttpStatus, OwnReasonPhrases) {
  // The phrases come from the client's own table, so an error reads the same whatever the server
  // writes in its status line. Codes without an entry keep their number and get a fixed
  // placeholder.
  const std::pair<long, const char*> cases[] = {
      {401, "401 Unauthorized"},
      {429, "429 Too Many Requests"},
      {425, "425 Too Early"},
      {203, "203 Non-Authoritative Information"},
      {413, "413 Content Too Large"},
      {422, "422 Unprocessable Content"},
      {103, "103 Early Hints"},
      {511, "511 Network Authentication Required"},
      {306, "306 <unknown status code>"},
      {599, "599 <unknown status code>"},
  };
  for (const auto& [code, text] : cases) EXPECT_EQ(http_status_text(code), text);
}

TEST(LlmClient, TheRequestOnTheWire) {
  FakeLlmServer server;
  // A reply of white space only is the strictest check that the client hands the text on
  // unchanged.
  server.reply_text("  \n");
  for (LlmProvider provider : {LlmProvider::OpenAi, LlmProvider::Anthropic, LlmProvider::Custom}) {
    SCOPED_TRACE(std::string(to_string(provider)));
    const std::string key = provider == LlmProvider::Custom ? "" : "sk-wire";
    // The added slash shows that the address is also cleaned on the way to the socket; without
    // that the path below would begin with two slashes.
    LlmConfig c = config_for(provider, server.base_url() + "/", key);
    auto reply = llm_complete(c, "system text", "user text", quick());
    ASSERT_TRUE(reply.ok()) << reply.error();
    EXPECT_EQ(*reply, "  \n") << "the reply text is not trimmed";
    const auto sent = server.requests().back();
    const LlmRequest expected = build_llm_request(c, "system text", "user text");
    EXPECT_EQ(sent.method, "POST");
    EXPECT_EQ(sent.path,
              provider == LlmProvider::Anthropic ? "/v1/messages" : "/v1/chat/completions");
    EXPECT_EQ(sent.body, expected.body);
    for (const auto& [name, value] : expected.headers) {
      ASSERT_NE(sent.header(name), nullptr) << name;
      EXPECT_EQ(*sent.header(name), value);
    }
    // Our headers in the order set.
    std::vector<std::string> ours;
    // The HTTP layer may add headers of its own, so only those that the request builder set are
    // collected, in the order they arrived.
    for (const auto& [name, value] : sent.headers) {
      for (const auto& [n, v] : expected.headers) {
        if (n == name) ours.push_back(name);
      }
    }
    std::vector<std::string> order;
    for (const auto& [n, v] : expected.headers) order.push_back(n);
    EXPECT_EQ(ours, order);
    // With an Expect header the client would wait for the server's consent before sending the
    // body, and not every server answers that.
    EXPECT_EQ(sent.header("Expect"), nullptr);
    // Anthropic's key travels in x-api-key and the custom provider has no key here, which leaves
    // OpenAI as the only one with this header.
    EXPECT_EQ(sent.header("Authorization") != nullptr, provider == LlmProvider::OpenAi);
  }
}

TEST(LlmClient, UnusableSettingsAndUnsafeRequestsAreStoppedBeforeAnythingIsSent) {
  FakeLlmServer server;
  const std::string base = server.base_url();
  struct Case {
    LlmConfig config;
    const char* expected;  // the whole text, or its beginning when it ends in "…"
  };
  // The custom provider may go without a key, so here the missing model is the only reason for the
  // refusal.
  LlmConfig no_model = config_for(LlmProvider::Custom, base, "");
  no_model.model = "";
  // The first three cases fail on the settings, the next three on the address and the last two on
  // the key. An address without a scheme and one with ftp are refused, and so is plain http to
  // another host once a key would be sent along. A line break in the key would start a new header.
  // The NUL case gives its length, 4, because a string made from the bare literal would end at the
  // NUL.
  const Case cases[] = {
      {no_model, "LLM not configured. Go to Settings \xE2\x86\x92 AI to set up your provider."},
      {config_for(LlmProvider::OpenAi, base, ""),
       "LLM not configured. Go to Settings \xE2\x86\x92 AI to set up your provider."},
      {config_for(LlmProvider::Anthropic, base, ""),
       "LLM not configured. Go to Settings \xE2\x86\x92 AI to set up your provider."},
      {config_for(LlmProvider::OpenAi, "127.0.0.1:" + std::to_string(server.port()), "k"),
       "HTTP request failed: …"},
      {config_for(LlmProvider::OpenAi, "ftp://127.0.0.1:" + std::to_string(server.port()), "k"),
       "HTTP request failed: the address ftp://…"},
      {config_for(LlmProvider::OpenAi, "http://192.0.2.10:" + std::to_string(server.port()), "k"),
       "HTTP request failed: the API key is only sent over https to 192.0.2.10…"},
      {config_for(LlmProvider::OpenAi, base, "sk-1\r\nX-Injected: yes"),
       "HTTP request failed: the Authorization header would hold a line break or NUL character; "
       "check the API key"},
      {config_for(LlmProvider::Anthropic, base, std::string("sk\0x", 4)),
       "HTTP request failed: the x-api-key header would hold a line break or NUL character; check "
       "the API key"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.expected);
    expect_text(error_of(llm_complete(c.config, "s", "u", quick())), c.expected);
  }
  // The addresses on this machine carry the port of the running server, so a request that slipped
  // through to it would be counted here.
  EXPECT_EQ(server.request_count(), 0u) << "no request was made";
}

TEST(LlmClient, PlainHttpWithAKeyIsFineToThisMachine) {
  FakeLlmServer server;
  // The exception to the https rule has to hold for the name as well as for the numeric address.
  for (std::string host : {"127.0.0.1", "localhost"}) {
    LlmConfig c = config_for(LlmProvider::OpenAi,
                             "http://" + host + ":" + std::to_string(server.port()), "k");
    EXPECT_TRUE(llm_complete(c, "s", "u", quick()).ok()) << host;
  }
}

TEST(LlmClient, ReplyErrorsInTheirOrder) {
  FakeLlmServer server;
  // Longer than the 300 bytes of a reply that an error quotes, so the expected text also proves
  // the cut.
  const std::string long_body(1000, 'e');
  // 299 ASCII bytes and then "é": the cut must not split the character.
  const std::string straddle = std::string(299, 'a') + "\xC3\xA9" + std::string(50, 'b');
  FakeReply unauthorized = FakeReply::json(401, long_body);
  FakeReply odd_code = FakeReply::json(599, "x");
  FakeReply redirect = FakeReply::json(302, "");
  // The target is the same server, so following the redirect would show up as a second request in
  // the count below.
  redirect.headers.emplace_back("Location", server.base_url() + "/elsewhere");
  struct Case {
    FakeReply reply;
    LlmProvider provider;
    std::string expected;
  };
  // The status is judged before the body: a 500 stays an API error even when it holds a
  // well-formed completion. With a 200, text that is not JSON and JSON of another shape give
  // different errors, and a null content belongs to the second kind. For Anthropic only the first
  // content block counts, so a text block after a tool_use is not looked for. A connection lost
  // before the reply is a failed request, one lost in the middle of the body a failed read.
  const Case cases[] = {
      {unauthorized, LlmProvider::OpenAi, "API error (401 Unauthorized): " + std::string(300, 'e')},
      {FakeReply::json(401, straddle), LlmProvider::OpenAi,
       "API error (401 Unauthorized): " + std::string(299, 'a')},
      {FakeReply::json(500, R"({"choices":[{"message":{"content":"x"}}]})"), LlmProvider::OpenAi,
       R"(API error (500 Internal Server Error): {"choices":[{"message":{"content":"x"}}]})"},
      {odd_code, LlmProvider::OpenAi, "API error (599 <unknown status code>): x"},
      {redirect, LlmProvider::OpenAi, "API error (302 Found): "},
      {FakeReply::json(200, "<html>"), LlmProvider::OpenAi, "Failed to parse response: …"},
      {FakeReply::json(200, R"({"choices":[]})"), LlmProvider::OpenAi,
       "Unexpected response format from API"},
      {FakeReply::json(200, R"({"choices":[{"message":{"content":null}}]})"), LlmProvider::OpenAi,
       "Unexpected response format from API"},
      {FakeReply::json(200, R"({"content":[{"type":"tool_use"},{"type":"text","text":"later"}]})"),
       LlmProvider::Anthropic, "Unexpected response format from Anthropic API"},
      {FakeReply::json(200, R"({"content":[]})"), LlmProvider::Anthropic,
       "Unexpected response format from Anthropic API"},
      {FakeReply::json(200, R"({"choices":[{"message":{"content":"fine"}}]} )"),
       LlmProvider::OpenAi, "ok: fine"},
      {FakeReply::of(FakeReply::Kind::Drop), LlmProvider::OpenAi, "HTTP request failed: …"},
      {FakeReply::of(FakeReply::Kind::DropMidBody), LlmProvider::OpenAi,
       "Failed to read response: …"},
      {FakeReply::of(FakeReply::Kind::Endless), LlmProvider::OpenAi,
       "Failed to read response: the reply is larger than 1048576 bytes"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.expected);
    // One scripted reply is enough for each case, because no error leads to a further request.
    server.script({c.reply});
    const std::size_t before = server.request_count();
    expect_text(
        error_of(llm_complete(config_for(c.provider, server.base_url(), "k"), "s", "u", quick())),
        c.expected);
    EXPECT_EQ(server.request_count(), before + 1)
        << "exactly one request, nothing retried or redirected";
  }
}

TEST(LlmClient, ARefusedConnectionAndASilentServerEndWithAnError) {
  int port = 0;
  {
    // The server is started only to obtain a port and is gone at the end of this scope, so nothing
    // listens there when the call is made.
    FakeLlmServer gone;
    port = gone.port();
  }
  auto refused =
      llm_complete(config_for(LlmProvider::OpenAi, "http://127.0.0.1:" + std::to_string(port), "k"),
                   "s", "u", quick());
  ASSERT_FALSE(refused.ok());
  EXPECT_TRUE(refused.error().starts_with("HTTP request failed: ")) << refused.error();

  FakeLlmServer server;
  // No reply begins at all, so running out of time is reported as a failed request and not as a
  // failed read.
  server.script({FakeReply::of(FakeReply::Kind::Hang)});
  const auto start = std::chrono::steady_clock::now();
  auto silent =
      llm_complete(config_for(LlmProvider::OpenAi, server.base_url(), "k"), "s", "u", quick());
  ASSERT_FALSE(silent.ok());
  EXPECT_TRUE(silent.error().starts_with("HTTP request failed: ")) << silent.error();
  // The limits should end the call after about a second; the wide margin keeps a slow machine from
  // failing the test.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20))
      << "the call must not hang";
  server.stop();
}

TEST(LlmClient, TheDefaultLimitsFitASlowLocalModelAndKeepRepliesSmall) {
  // Replies are not streamed: a local model working through a whole book may
  // send nothing until it is done, so silence may last the whole call.
  const LlmClientOptions defaults;
  EXPECT_EQ(defaults.silence_timeout, defaults.total_timeout);
  EXPECT_GE(defaults.total_timeout, std::chrono::minutes(20));
  EXPECT_EQ(defaults.connect_timeout, std::chrono::seconds(30));

  FakeLlmServer server;
  const LlmConfig c = config_for(LlmProvider::Custom, server.base_url(), "");
  // 3 MiB of reply text, far more than any maxTokens asks for, is read whole;
  // a body larger than the cap is refused.
  const std::string long_reply(3u << 20, 'w');
  server.script({canned_reply({"POST", "/v1/chat/completions", {}, ""}, long_reply),
                 FakeReply::json(200, std::string(5u << 20, ' ') + "{}")});
  auto read = llm_complete(c, "s", "u");
  ASSERT_TRUE(read.ok()) << read.error();
  EXPECT_EQ(read->size(), long_reply.size());
  EXPECT_EQ(error_of(llm_complete(c, "s", "u")),
            "Failed to read response: the reply is larger than 4194304 bytes");
  server.stop();
}

TEST(LlmClient, TlsIsVerifiedAgainstTheTrustedCertificate) {
  const auto dir = testing::make_temp_dir();
  auto tls = testing::make_self_signed_certificate(dir.string());
  // The certificate is made by the openssl tool, so without it the test stops here with a clear
  // message.
  ASSERT_FALSE(tls.certificate_file.empty()) << "openssl could not make a certificate";
  FakeLlmServer server(tls);
  server.reply_text("secure");
  LlmConfig c = config_for(LlmProvider::Anthropic, server.base_url(), "sk-tls");

  // The system's authorities do not know the certificate.
  auto untrusted = llm_complete(c, "s", "u", quick());
  ASSERT_FALSE(untrusted.ok());
  EXPECT_TRUE(untrusted.error().starts_with("HTTP request failed: ")) << untrusted.error();

  LlmClientOptions trusting = quick();
  // Nothing else differs from the failed call: the same server is accepted once its own
  // certificate serves as the authority.
  trusting.ca_file = tls.certificate_file;
  auto reply = llm_complete(c, "s", "u", trusting);
  ASSERT_TRUE(reply.ok()) << reply.error();
  EXPECT_EQ(*reply, "secure");
  // The last recorded request is the accepted one, and it shows that the key arrives over TLS.
  EXPECT_EQ(*server.requests().back().header("x-api-key"), "sk-tls");

  server.stop();
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace korvi::llm
