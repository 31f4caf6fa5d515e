// llm.json: read afresh by every AI operation, written whole by the settings
// dialog. The folder is the user's alone (0700) and so is the file (0600).
#include "llm/settings.hpp"

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>

#include "base/files.hpp"
#include "base/text_concat.hpp"
#include "llm/key_seal.hpp"

namespace korvi::llm {

namespace {

std::optional<std::filesystem::path> env_path(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr || *value == '\0') return std::nullopt;
  return std::filesystem::path(value);
}

}  // namespace

Result<std::filesystem::path> config_dir_path() {
  // A relative XDG_CONFIG_HOME is to be ignored, by the base-directory rules.
  if (auto xdg = env_path("XDG_CONFIG_HOME"); xdg && xdg->is_absolute()) return *xdg / "korvi";
  if (auto home = env_path("HOME")) return *home / ".config" / "korvi";
  return fail("Could not determine config directory");
}

Result<std::filesystem::path> llm_config_path() {
  auto dir = config_dir_path();
  if (!dir.ok()) return dir.take_error();
  return *dir / "llm.json";
}

LlmConfig load_llm_config() {
  auto dir = config_dir_path();
  if (!dir.ok()) return default_llm_config();
  const auto file = *dir / "llm.json";
  if (!path_exists(file)) return default_llm_config();
  auto text = read_text_file(file);
  if (!text.ok()) return default_llm_config();
  auto config = llm_config_from_json(*text);
  if (!config.ok()) return default_llm_config();
  if (!config->api_key.empty()) {
    // A key that does not unseal (a hand-edited file, another machine's key)
    // is used as it stands; the next save seals it.
    if (auto user_key = user_seal_key(*dir, false); user_key.ok()) {
      if (auto plain = unseal_api_key(config->api_key, *user_key))
        config->api_key = std::move(*plain);
    }
  }
  return std::move(config).value();
}

Status save_llm_config(const LlmConfig& config) {
  auto dir = config_dir_path();
  if (!dir.ok()) return dir.take_error();
  if (auto made = create_folders(*dir); !made.ok())
    return fail(concat("Failed to create config dir: ", made.error()));
  if (::chmod(dir->c_str(), 0700) != 0) {
    return fail(concat("Failed to create config dir: ", system_error_text(errno)));
  }

  LlmConfig stored = config;
  if (!config.api_key.empty()) {
    auto user_key = user_seal_key(*dir, true);
    if (!user_key.ok()) return fail(concat("Failed to serialize config: ", user_key.error()));
    auto sealed = seal_api_key(config.api_key, *user_key);
    if (!sealed.ok()) return fail(concat("Failed to serialize config: ", sealed.error()));
    stored.api_key = std::move(sealed).value();
  }
  const std::string text = llm_config_to_pretty_json(stored);

  const auto file = *dir / "llm.json";
  auto staged = StagedFile::with_bytes(text, file);
  if (!staged.ok()) return fail(concat("Failed to write config: ", staged.error()));
  if (::chmod(staged->temporary_path().c_str(), 0600) != 0) {
    return fail(concat("Failed to write config: ", system_error_text(errno)));
  }
  if (auto put = staged->commit(); !put.ok())
    return fail(concat("Failed to write config: ", put.error()));
  return {};
}

bool llm_config_is_usable(const LlmConfig& config) {
  return !config.model.empty() &&
         (config.provider == LlmProvider::Custom || !config.api_key.empty());
}

bool is_llm_configured() { return llm_config_is_usable(load_llm_config()); }

}  // namespace korvi::llm
