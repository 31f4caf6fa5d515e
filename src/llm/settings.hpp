#pragma once
// The LLM settings file `llm.json`: where it lies, reading it (any fault gives
// the defaults), writing it, and the usable-settings test. The API key never
// lies on disk in the clear: it is sealed with the user's key (key_seal.hpp).
#include <filesystem>

#include "base/result.hpp"
#include "model/llm_config.hpp"

namespace korvi::llm {

// $XDG_CONFIG_HOME/korvi when that is an absolute path, else $HOME/.config/korvi;
// "Could not determine config directory" when neither gives a folder. Creates
// nothing.
Result<std::filesystem::path> config_dir_path();

// Never fails: a missing, unreadable or invalid file gives default_llm_config().
// A stored key of sealed form that does not unseal (its sealing key lost,
// damaged or replaced) gives no key and `api_key_unreadable`; any other
// stored text that does not unseal is a key written by hand, taken as it is.
LlmConfig load_llm_config();

// Writes the whole file (folder 0700, file 0600, atomically) with the key
// sealed. "Failed to create config dir: {}", "Failed to serialize config: {}",
// "Failed to write config: {}".
Status save_llm_config(const LlmConfig& config);

// Usable: a model name, and a key unless the provider is "custom"; never while
// the stored key cannot be read. Nothing is trimmed.
bool llm_config_is_usable(const LlmConfig& config);
// load_llm_config() and the test above.
bool is_llm_configured();

}  // namespace korvi::llm
