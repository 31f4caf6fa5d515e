// Replies wanted as data: models like to fence them in Markdown or to answer
// in prose now and then; one fresh, corrected request usually mends that.
#include "llm/json_reply.hpp"

#include "base/json_text.hpp"
#include "base/text_concat.hpp"
#include "base/unicode/unicode.hpp"

namespace korvi::llm {

namespace {

constexpr std::string_view kFence = "```";
constexpr std::string_view kJsonFence = "```json";

}  // namespace

std::string strip_json_fences(std::string_view text) {
  const std::string_view t = unicode::trim_whitespace(text);
  // Ten is 7 for the opening fence plus 3 for the closing one, so the two cannot overlap. This
  // test comes before the bare fence, which would leave "json" in front of the data.
  // "```json{}```" has 12 characters and yields the 2 from position 7.
  if (t.size() >= 10 && t.starts_with(kJsonFence) && t.ends_with(kFence)) {
    return std::string(unicode::trim_whitespace(t.substr(7, t.size() - 10)));
  }
  // Without the minimum of six, a lone "```" would match both ends and the unsigned size - 6 would
  // wrap around.
  if (t.size() >= 6 && t.starts_with(kFence) && t.ends_with(kFence)) {
    return std::string(unicode::trim_whitespace(t.substr(3, t.size() - 6)));
  }
  return std::string(t);
}

Result<json::Value> llm_complete_json(const LlmConfig& config, std::string_view system,
                                      std::string_view user) {
  return llm_complete_json(config, system, user, LlmClientOptions{});
}

Result<json::Value> llm_complete_json(const LlmConfig& config, std::string_view system,
                                      std::string_view user, const LlmClientOptions& options) {
  const std::string first = TRY(llm_complete(config, system, user, options));
  Result<json::Value> parsed = json::parse_json(strip_json_fences(first));
  if (parsed.ok()) return parsed;

  // The retry repeats the user text with the suffix and does not include the failed reply. The
  // first parse error is dropped; only the second is reported.
  const std::string second =
      TRY(llm_complete(config, system, concat(user, kJsonRetrySuffix), options));
  return json::parse_json(strip_json_fences(second))
      .context("LLM returned invalid JSON after retry");
}

}  // namespace korvi::llm
