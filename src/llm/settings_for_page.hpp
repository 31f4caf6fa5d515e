#pragma once
// The settings as the page sees them: the stored key never leaves the native
// side. The page gets a mask in its place and sends the same mask back to
// keep the key unchanged.
#include <string>
#include <string_view>

#include "base/result.hpp"
#include "model/llm_config.hpp"

namespace korvi::llm {

// Empty for no key; otherwise a fixed run of bullets, followed by the last
// four characters when the key is long enough that they give little away.
std::string masked_api_key(std::string_view api_key);

// The answer of get_llm_config: the stored settings with the key masked, and
// whether the saved key can no longer be read.
LlmConfigForPage llm_config_for_page(const LlmConfig& stored);

// What the page shows while the saved key cannot be read (and the error of a
// save that sends a mask for it).
inline constexpr std::string_view kApiKeyUnreadable =
    "The saved API key can no longer be read and must be entered again.";

// save_llm_config from the page: a key equal to the mask of the stored key
// keeps the stored key, and a mask of any other key is refused (it stands for
// no key there is); the empty key clears the stored key, also one that can no
// longer be read, so that the author can go back to a service without a key;
// any other text replaces it.
Status save_llm_config_from_page(const LlmConfig& from_page);

}  // namespace korvi::llm
