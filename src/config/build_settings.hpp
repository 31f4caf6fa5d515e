#pragma once
// Addresses and texts that belong to this build of the program rather than to
// its code: the maker's services and the update signing key.
#include <string_view>

namespace korvi::config {

inline constexpr std::string_view kMakerName = "The Korvi authors";

// The update service; the updater fills the placeholders on every check.
inline constexpr std::string_view kUpdateEndpoint =
    "https://updates.korvi.app/api/update/{{target}}/{{arch}}/{{current_version}}";

// The support service that the page's help chat calls with its own fetch; the
// page's content security policy lets it connect there and nowhere else.
inline constexpr std::string_view kSupportServiceOrigin = "https://support.korvi.app";

// Base64 of the minisign public-key file (comment line and key line) whose
// private half signs the installers. The private key never ships.
inline constexpr std::string_view kUpdatePublicKey =
    "dW50cnVzdGVkIGNvbW1lbnQ6IG1pbmlzaWduIHB1YmxpYyBrZXk6IDRGN0Q1QjNBMjE5QzBFNkQKUldSdERweWhPbHQ5VD"
    "VLYVNFclRqUHd6S3dHRWZ0ZnVpVk1XR3dvR0pLQVhKK1VzbHNRTlRObVkK";

}  // namespace korvi::config
