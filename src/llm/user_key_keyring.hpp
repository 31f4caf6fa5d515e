#pragma once
// The desktop keyring (Secret Service) as the home of the user's sealing key.
// Every call is bounded by a short time-out, so a desktop without a keyring
// (or with a locked one that would prompt) never holds up a command: the
// caller then uses the key file instead.
#include <optional>
#include <string>

namespace korvi::llm {

// False when KORVI_KEY_STORE=file (tests, headless machines) or when the
// program was built without the keyring.
bool keyring_allowed();

// The stored key text, or nothing when there is none or no keyring answers.
std::optional<std::string> keyring_user_key();

// Whether the keyring took the key text.
bool keyring_store_user_key(const std::string& key_text);

}  // namespace korvi::llm
