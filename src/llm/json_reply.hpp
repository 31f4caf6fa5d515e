#pragma once
// Replies wanted as JSON: one enclosing Markdown code fence removed, parsed,
// and on failure asked once more with a corrective instruction.
#include <string>
#include <string_view>

#include "base/json_value.hpp"
#include "base/result.hpp"
#include "llm/llm_client.hpp"

namespace korvi::llm {

inline constexpr std::string_view kJsonRetrySuffix =
    "\n\nIMPORTANT: Your previous response was not valid JSON. Please respond with ONLY a valid "
    "JSON object or "
    "array, no markdown fences, no commentary.";

// The text trimmed of white space, without one ```json … ``` or ``` … ```
// pair that opens and closes it.
std::string strip_json_fences(std::string_view text);

// At most two requests; errors of llm_complete pass through unchanged; two
// unparsable replies: "LLM returned invalid JSON after retry: {}".
Result<json::Value> llm_complete_json(const LlmConfig& config, std::string_view system,
                                      std::string_view user);
Result<json::Value> llm_complete_json(const LlmConfig& config, std::string_view system,
                                      std::string_view user, const LlmClientOptions& options);

}  // namespace korvi::llm
