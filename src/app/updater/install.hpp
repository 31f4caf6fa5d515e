#pragma once
// Puts a downloaded executable in place of the running one, after its
// signature has been checked; nothing unverified is written or run.
#include <filesystem>
#include <string_view>

#include "base/result.hpp"

namespace korvi::app::updater {

inline constexpr std::string_view kManagedBySystem =
    "Updates of this installation are managed by the system's package manager";

// True when the folder of `executable` is one the user may write to (a
// program installed by the system's package manager is not).
bool user_may_replace(const std::filesystem::path& executable);

// Verifies `download` against the Base64 signature and public-key files and
// checks that it is a whole program for this computer, then replaces
// `executable` with it in one step (its permissions carry over).
Status install_verified(const std::filesystem::path& executable, std::string_view download,
                        std::string_view signature_base64, std::string_view public_key_base64);

}  // namespace korvi::app::updater
