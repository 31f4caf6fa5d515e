#pragma once
// The LLM settings (file `llm.json`): which service, its key, the model, an
// optional base address and the reply length limit.
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "base/json_value.hpp"
#include "base/result.hpp"
#include "model/type_names.hpp"

namespace korvi {

namespace json {
class Writer;
}

enum class LlmProvider : std::uint8_t { OpenAi, Anthropic, Custom };

inline constexpr std::array<std::string_view, 3> kLlmProviderValues = {"openai", "anthropic",
                                                                       "custom"};
constexpr std::span<const std::string_view> enum_values(LlmProvider) { return kLlmProviderValues; }
constexpr std::string_view enum_name(LlmProvider) { return "LlmProvider"; }
constexpr std::string_view to_string(LlmProvider p) {
  return kLlmProviderValues[static_cast<std::size_t>(p)];
}

struct LlmConfig {
  LlmProvider provider = LlmProvider::OpenAi;
  std::string api_key;  // `apiKey`
  std::string model;
  std::string base_url;             // `baseUrl`; empty: the provider's default address
  std::uint32_t max_tokens = 2048;  // `maxTokens`
  // In memory only, in no JSON form: the file holds a sealed key that could
  // not be unsealed. `api_key` is then empty, and the settings are not usable
  // until the key is entered again (or its sealing key comes back).
  bool api_key_unreadable = false;
};

// The answer of get_llm_config: the settings as the page may see them (the
// key masked) and, only when it is so, `apiKeyUnreadable` true: the saved key
// can no longer be read and must be entered again.
struct LlmConfigForPage {
  LlmProvider provider = LlmProvider::OpenAi;
  std::string api_key;  // `apiKey`: the mask, or empty
  std::string model;
  std::string base_url;                    // `baseUrl`
  std::uint32_t max_tokens = 2048;         // `maxTokens`
  std::optional<bool> api_key_unreadable;  // `apiKeyUnreadable`, left out when none
};

// The settings used when `llm.json` gives none: openai, no key, gpt-4o-mini,
// no base address, 2048 tokens.
LlmConfig default_llm_config();

// The text of `llm.json`; faults end with " at line L column C".
Result<LlmConfig> llm_config_from_json(std::string_view text);
// The `config` argument of save_llm_config (object or array form).
Result<LlmConfig> llm_config_from_value(const json::Value& value);

// The file form (pretty) and the answer of get_llm_config (compact).
std::string llm_config_to_pretty_json(const LlmConfig& config);
std::string llm_config_to_json(const LlmConfig& config);

std::string to_compact_json(const LlmConfigForPage& answer);
void write_json(json::Writer& w, const LlmConfigForPage& answer);

std::string to_pretty_json(const LlmConfig& config);
std::string to_compact_json(const LlmConfig& config);
void write_json(json::Writer& w, const LlmConfig& config);

// The names the page knows these records by.
template <>
inline constexpr std::string_view model::record_name<LlmConfig> = "LlmConfig";
template <>
inline constexpr std::string_view model::record_name<LlmConfigForPage> = "LlmConfigForPage";

}  // namespace korvi
