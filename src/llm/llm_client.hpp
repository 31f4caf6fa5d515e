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
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/result.hpp"
#include "model/llm_config.hpp"
#include "net/https_request.hpp"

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

// The limits of a call and the authority it trusts; what the request itself
// is (address, headers, body) the client fills in.
using LlmClientOptions = net::HttpsOptions;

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
