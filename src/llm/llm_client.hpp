#pragma once
// The LLM client: one chat request (a system prompt and one user message) to
// an OpenAI-compatible server (POST {base}/v1/chat/completions, bearer key)
// or to Anthropic (POST {base}/v1/messages, x-api-key), answered with the
// reply text or one error text. A new connection per call; no retry.
//
// Guards: the base address must name http or https; a non-empty key travels
// over plain http only to the local machine; redirects are not followed; TLS
// peer and host verification stay on; header values with CR, LF or NUL are
// refused before anything is sent; connect, silence and total time limits and
// a cap on the reply size end a stuck server with an error. Nothing here logs
// keys, headers or bodies.
#include <chrono>
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/result.hpp"
#include "model/llm_config.hpp"

namespace korvi::llm {

inline constexpr std::string_view kLlmNotConfigured =
    "LLM not configured. Go to Settings \xE2\x86\x92 AI to set up your provider.";

struct LlmRequest {
  std::string url;
  std::vector<std::pair<std::string, std::string>> headers;  // in the order sent
  std::string body;                                          // compact JSON
};

// The request of one call, built from the settings alone (no check is made).
LlmRequest build_llm_request(const LlmConfig& config, std::string_view system,
                             std::string_view user);

// Room for the slowest whole-manuscript reply: replies are not streamed, so a
// local model working through a book may send nothing at all until it is done.
inline constexpr std::chrono::milliseconds kWholeCallLimit{1'200'000};

struct LlmClientOptions {
  std::chrono::milliseconds connect_timeout{30'000};
  // A reply that sends nothing for this long ends the call; by default the
  // silence may last the whole call.
  std::chrono::milliseconds silence_timeout = kWholeCallLimit;
  std::chrono::milliseconds total_timeout = kWholeCallLimit;
  // Far beyond any reply that maxTokens can ask for (a service grants at most
  // some hundred thousand tokens, a few bytes each, escaped in JSON), and small
  // enough that a multi-step run, which keeps one reply per section, stays
  // bounded against a service that sends all it may.
  std::size_t max_reply_bytes = 4u << 20;
  // A certificate authority file to trust in place of the system's (tests
  // with a self-signed server); empty: the system's.
  std::string ca_file;
};

// The reply text, unchanged; or "LLM not configured. …", "HTTP request failed: {}",
// "Failed to read response: {}", "API error ({}): {}", "Failed to parse
// response: {}", "Unexpected response format from API" / "… from Anthropic API".
Result<std::string> llm_complete(const LlmConfig& config, std::string_view system,
                                 std::string_view user);
Result<std::string> llm_complete(const LlmConfig& config, std::string_view system,
                                 std::string_view user, const LlmClientOptions& options);

// "401 Unauthorized"; a code without a standard phrase: "599 <unknown status code>".
std::string http_status_text(long code);

}  // namespace korvi::llm
