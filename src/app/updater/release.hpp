#pragma once
// The update service's release description, and what of it this program
// takes: only a strictly newer version, with an https download for this
// platform and its signature.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/result.hpp"

namespace korvi::app::updater {

// A release description larger than this is refused unread.
inline constexpr std::size_t kMaxReleaseBytes = 64 * 1024;
// The largest download taken (the executable with its embedded page).
inline constexpr std::uint64_t kMaxDownloadBytes = 256ull * 1024 * 1024;

struct Release {
  std::string version;
  std::string notes;      // empty when absent
  std::string date;       // empty when absent
  std::string url;        // https only
  std::string signature;  // Base64 of the minisign signature file
  std::string raw_json;
};

// True when `candidate` is a semantic version that takes precedence over
// `current` (a pre-release is older than its release).
Result<bool> is_newer_version(std::string_view candidate, std::string_view current);

// "x86_64", "aarch64", ...: the processor this program was built for.
std::string machine_arch();

// "linux-x86_64", "linux-aarch64", ...: the key of this platform's download.
std::string platform_key();

// nullopt when the offered version is not strictly newer than `current`;
// an error when the description is malformed or its download not https.
Result<std::optional<Release>> read_release(std::string_view json_text, std::string_view current,
                                            std::string_view platform);

}  // namespace korvi::app::updater
