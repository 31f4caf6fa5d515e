#pragma once
// Addresses and keys that belong to one build of the program rather than to
// its code: the maker's update and support services and the update signing
// key. They are CMake cache options (KORVI_UPDATE_ENDPOINT,
// KORVI_UPDATE_PUBKEY, KORVI_SUPPORT_BASE_URL), empty unless the build sets
// them, and https:// whenever set (the configure step refuses anything else).
#include <string>
#include <string_view>

namespace korvi::config {

inline constexpr std::string_view kMakerName = "The Korvi authors";

// Path of the update check under the update service; the updater fills the
// placeholders on every check.
inline constexpr std::string_view kUpdatePathTemplate =
    "/api/update/{{target}}/{{arch}}/{{current_version}}";

// "https://HOST[:PORT]" of the update service, or empty: no update checks.
std::string_view update_service_base();

// Base64 of the minisign public-key file (comment line and key line) whose
// private half signs the updates, or empty. The private key never ships.
std::string_view update_public_key();

// The support service of the page's help chat ("https://.../api"), or empty.
std::string_view support_base_url();

// "scheme://host[:port]" of an absolute address, or empty when it has none.
std::string origin_of(std::string_view url);

}  // namespace korvi::config
