// llm.json: read afresh by every AI operation, written whole by the settings
// dialog. The folder is the user's alone (0700) and so is the file (0600).
#include "llm/settings.hpp"

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <optional>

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

// The record as the file holds it, the key still sealed; none when the file
// gives no settings.
std::optional<LlmConfig> read_settings_file(const std::filesystem::path& dir) {
  const auto file = dir / "llm.json";
  if (!path_exists(file)) return std::nullopt;
  auto text = read_text_file(file);
  if (!text.ok()) return std::nullopt;
  auto config = llm_config_from_json(*text);
  if (!config.ok()) return std::nullopt;
  return std::move(config).value();
}

Status make_settings_dir(const std::filesystem::path& dir) {
  TRY(create_folders(dir).context("Failed to create config dir"));
  if (::chmod(dir.c_str(), 0700) != 0) {
    return fail(concat("Failed to create config dir: ", system_error_text(errno)));
  }
  return {};
}

// `stored` holds the key as it goes on disk (sealed, or empty).
Status write_settings_file(const std::filesystem::path& dir, const LlmConfig& stored) {
  const std::string text = llm_config_to_pretty_json(stored);
  StagedFile staged =
      TRY(StagedFile::with_bytes(text, dir / "llm.json", StageOptions{.permissions = 0600})
              .context("Failed to write config"));
  return staged.commit().context("Failed to write config");
}

}  // namespace

Result<std::filesystem::path> config_dir_path() {
  // A relative XDG_CONFIG_HOME is to be ignored, by the base-directory rules.
  if (auto xdg = env_path("XDG_CONFIG_HOME"); xdg && xdg->is_absolute()) return *xdg / "korvi";
  if (auto home = env_path("HOME")) return *home / ".config" / "korvi";
  return fail("Could not determine config directory");
}

LlmConfig load_llm_config() {
  auto dir = config_dir_path();
  if (!dir.ok()) return default_llm_config();
  auto config = read_settings_file(*dir);
  if (!config) return default_llm_config();
  if (config->api_key.empty()) return std::move(*config);
  std::optional<std::string> plain;
  if (auto user_key = user_seal_key(*dir, false); user_key.ok())
    plain = unseal_api_key(config->api_key, *user_key);
  if (plain) {
    config->api_key = std::move(*plain);
  } else if (has_sealed_form(config->api_key)) {
    // Sealed, but not under the sealing key at hand (it is gone, damaged or
    // another one): there is no key, and the sealed text is never sent as one.
    config->api_key.clear();
    config->api_key_unreadable = true;
  }
  // Otherwise a key written into the file by hand, used as it stands; the
  // next save seals it.
  return std::move(*config);
}

Status save_llm_config(const LlmConfig& config) {
  const std::filesystem::path dir = TRY(config_dir_path());
  TRY(make_settings_dir(dir));
  LlmConfig stored = config;
  if (!config.api_key.empty()) {
    const auto user_key = TRY(user_seal_key(dir, true).context("Failed to serialize config"));
    stored.api_key =
        TRY(seal_api_key(config.api_key, user_key).context("Failed to serialize config"));
  }
  return write_settings_file(dir, stored);
}

bool llm_config_is_usable(const LlmConfig& config) {
  return !config.api_key_unreadable && !config.model.empty() &&
         (config.provider == LlmProvider::Custom || !config.api_key.empty());
}

bool is_llm_configured() { return llm_config_is_usable(load_llm_config()); }

}  // namespace korvi::llm
