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

// The answer of get_llm_config: the stored settings with the key masked.
LlmConfig llm_config_for_page(const LlmConfig& stored);

// save_llm_config from the page: a key equal to the mask of the stored key
// keeps the stored key; any other text (also the empty one) replaces it.
Status save_llm_config_from_page(const LlmConfig& from_page);

}  // namespace korvi::llm
