// The two wire formats: the address, the headers in the order they are set,
// and the compact body with its keys in byte order.
#include "base/json_write.hpp"
#include "llm/llm_client.hpp"

namespace korvi::llm {

namespace {

std::string_view default_base_url(LlmProvider provider) {
  switch (provider) {
    case LlmProvider::OpenAi:
      return "https://api.openai.com";
    case LlmProvider::Anthropic:
      return "https://api.anthropic.com";
    case LlmProvider::Custom:
      return "http://localhost:11434";
  }
  // Reached only when the provider holds a value outside the enumerators above. The base is then
  // empty, so the request's URL is a bare path with no scheme.
  return "";
}

void write_message(json::Writer& w, std::string_view content, std::string_view role) {
  w.element();
  w.begin_object();
  w.field_string("content", content);
  w.field_string("role", role);
  w.end_object();
}

}  // namespace

LlmRequest build_llm_request(const LlmConfig& config, std::string_view system,
                             std::string_view user) {
  const bool anthropic = config.provider == LlmProvider::Anthropic;
  std::string_view base =
      config.base_url.empty() ? default_base_url(config.provider) : config.base_url;
  while (!base.empty() && base.back() == '/') base.remove_suffix(1);

  LlmRequest request;
  request.url = std::string(base) + (anthropic ? "/v1/messages" : "/v1/chat/completions");

  json::Writer w(json::Writer::Form::Compact);
  w.begin_object();
  w.field_u64("max_tokens", config.max_tokens);
  w.key("messages");
  w.begin_array();
  // Only the OpenAI form carries the system prompt as a message, and it must precede the user's.
  // Anthropic takes it as a top-level field, written after "model" to keep the keys in byte order.
  if (!anthropic) write_message(w, system, "system");
  write_message(w, user, "user");
  w.end_array();
  w.field_string("model", config.model);
  if (anthropic) w.field_string("system", system);
  w.end_object();
  request.body = w.take();

  if (anthropic) {
    request.headers = {{"x-api-key", config.api_key},
                       {"anthropic-version", "2023-06-01"},
                       {"Content-Type", "application/json"}};
  } else {
    request.headers = {{"Content-Type", "application/json"}};
    // A local server may need no key; without this test it would be sent a "Bearer " header with
    // nothing after it.
    if (!config.api_key.empty())
      request.headers.emplace_back("Authorization", "Bearer " + config.api_key);
  }
  return request;
}

}  // namespace korvi::llm
