#pragma once
// Sealing the API key at rest. The key in `llm.json` is the standard Base64 of
// nonce + crypto_secretbox ciphertext under a per-user 32-byte key. That user
// key lives in the desktop keyring (Secret Service) when one answers within a
// short time-out, and otherwise in the 0600 file "llm.key" beside `llm.json`,
// created once, exclusively; a key file once made stays the key, unless it is
// damaged: then the next save that seals a key moves it aside and makes a new one.
// KORVI_KEY_STORE=file keeps the keyring out entirely (tests, headless use).
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "base/result.hpp"

namespace korvi::llm {

// The user key: read, or made and stored on first use. `settings_dir` is the
// folder of `llm.json` (it must exist when `create` is true).
Result<std::string> user_seal_key(const std::filesystem::path& settings_dir, bool create);

// Base64 text of the sealed key; an empty key seals to the empty text.
Result<std::string> seal_api_key(std::string_view api_key, std::string_view user_key);

// Whether `stored` has the form of a sealed key (Base64 of a nonce, a tag and
// at least one byte). Such a value that does not unseal is no key: it is never
// to be taken as a key typed by hand.
bool has_sealed_form(std::string_view stored);

// The plain key, or nothing when `stored` is not a value sealed under
// `user_key` (or does not unseal to valid UTF-8).
std::optional<std::string> unseal_api_key(std::string_view stored, std::string_view user_key);

}  // namespace korvi::llm
