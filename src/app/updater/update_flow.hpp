#pragma once
// The two steps the page drives: ask the update service for a newer version,
// then download, verify and install the one it offered.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "app/updater/release.hpp"
#include "app/updater/update_fetch.hpp"
#include "config/app_config.hpp"

namespace korvi::app::updater {

// The endpoint template with its placeholders filled.
std::string fill_endpoint(std::string_view endpoint, std::string_view current_version);

// nullopt when there is no newer version (no service, status 204, or an
// offer that is not strictly newer); an error for any other failure.
Result<std::optional<Release>> check_for_update(const config::UpdaterSettings& settings,
                                                std::string_view current_version);

// What a download reports while it runs, each optional: the announced size
// (when known) before the body, every piece of it, and its end, which comes
// before the download is checked and installed.
struct DownloadProgress {
  std::function<void(std::optional<std::uint64_t>)> on_start;
  std::function<void(std::size_t)> on_chunk;
  std::function<void()> on_finish;
};

// Downloads the release, checks its signature against the build's key and
// only then replaces `executable`.
Status download_and_install(const Release& release, const config::UpdaterSettings& settings,
                            const std::filesystem::path& executable,
                            const DownloadProgress& progress = {});

}  // namespace korvi::app::updater
