// The page shows and edits the settings but never holds the stored key: it
// gets a mask and hands the same mask back when the author left the key alone.
#include "llm/settings_for_page.hpp"

#include "llm/settings.hpp"

namespace korvi::llm {

namespace {

// Eight bullets (U+2022).
constexpr std::string_view kBullets =
    "\xE2\x80\xA2\xE2\x80\xA2\xE2\x80\xA2\xE2\x80\xA2\xE2\x80\xA2\xE2\x80\xA2\xE2\x80\xA2\xE2\x80"
    "\xA2";
// Below this many characters the last four would give away too much of the key.
constexpr std::size_t kShowTailFrom = 12;

bool is_continuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

}  // namespace

std::string masked_api_key(std::string_view api_key) {
  if (api_key.empty()) return {};
  std::size_t characters = 0;
  for (char c : api_key) characters += is_continuation(c) ? 0 : 1;
  std::string mask(kBullets);
  if (characters < kShowTailFrom) return mask;
  // The start of the fourth character from the end.
  std::size_t start = api_key.size();
  for (int seen = 0; seen < 4 && start > 0;) {
    --start;
    if (!is_continuation(api_key[start])) ++seen;
  }
  mask += api_key.substr(start);
  return mask;
}

LlmConfigForPage llm_config_for_page(const LlmConfig& stored) {
  LlmConfigForPage shown{stored.provider,   masked_api_key(stored.api_key),
                         stored.model,      stored.base_url,
                         stored.max_tokens, std::nullopt};
  if (stored.api_key_unreadable) shown.api_key_unreadable = true;
  return shown;
}

Status save_llm_config_from_page(const LlmConfig& from_page) {
  LlmConfig config = from_page;
  config.api_key_unreadable = false;
  const LlmConfig stored = load_llm_config();
  if (config.api_key.starts_with(kBullets)) {
    if (stored.api_key.empty() || config.api_key != masked_api_key(stored.api_key)) {
      return fail(stored.api_key_unreadable
                      ? std::string(kApiKeyUnreadable)
                      : std::string("The saved API key has changed; enter the key again."));
    }
    config.api_key = stored.api_key;
  }
  return save_llm_config(config);
}

}  // namespace korvi::llm
