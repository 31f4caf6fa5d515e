// Until the keyring is wired in, the key file is the only home of the key.
#include "llm/user_key_keyring.hpp"

namespace korvi::llm {

bool keyring_allowed() { return false; }
std::optional<std::string> keyring_user_key() { return std::nullopt; }
bool keyring_store_user_key(const std::string&) { return false; }

}  // namespace korvi::llm
