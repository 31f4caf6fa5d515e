/*
 * Asks the configured endpoint for a release and, in a separate call, downloads and installs the
 * release the first call returned. Both steps build their request with update_request and send it
 * through fetch_for_update, each with its own byte cap, and judge the HTTP status here. The
 * release carries the download's url and signature from one step to the other; nothing is kept in
 * between.
 */
#include "app/updater/update_flow.hpp"

#include "app/updater/install.hpp"

namespace korvi::app::updater {

namespace {

void replace_all(std::string& text, std::string_view from, std::string_view to) {
  // The search resumes behind the inserted text, so a value that contains the placeholder itself
  // is not expanded again and the loop ends.
  for (std::size_t at = text.find(from); at != std::string::npos;
       at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
}

}  // namespace

std::string fill_endpoint(std::string_view endpoint, std::string_view current_version) {
  std::string url(endpoint);
  replace_all(url, "{{target}}", "linux");
  replace_all(url, "{{arch}}", machine_arch());
  replace_all(url, "{{current_version}}", current_version);
  return url;
}

Result<std::optional<Release>> check_for_update(const config::UpdaterSettings& settings,
                                                std::string_view current_version) {
  // A build without an update service makes no connection at all.
  if (settings.endpoints.empty()) return std::optional<Release>{};
  // Only the first endpoint is asked; the others are not tried when it fails.
  const net::HttpsOutcome answer = TRY(
      fetch_for_update(update_request(fill_endpoint(settings.endpoints.front(), current_version),
                                      kMaxReleaseBytes, settings.ca_file)));
  // This must come before the test for 200, which would turn "no update" into an error.
  if (answer.status == 204) return std::optional<Release>{};
  if (answer.status != 200) {
    return fail("The update service answered with status " + std::to_string(answer.status));
  }
  return read_release(answer.body, current_version, platform_key());
}

Status download_and_install(const Release& release, const config::UpdaterSettings& settings,
                            const std::filesystem::path& executable,
                            const DownloadProgress& progress) {
  // Checked before the download too, so a system-managed program is told at
  // once instead of after fetching megabytes it cannot use.
  if (!user_may_replace(executable)) return fail(std::string(kManagedBySystem));
  net::HttpsOptions request = update_request(release.url, kMaxDownloadBytes, settings.ca_file);
  request.on_start = progress.on_start;
  request.on_chunk = progress.on_chunk;
  const net::HttpsOutcome answer = TRY(fetch_for_update(request));
  if (answer.status != 200) {
    return fail("The update download answered with status " + std::to_string(answer.status));
  }
  // Reached only after a 200 answer, so a failed download never reports its end through on_finish.
  if (progress.on_finish) progress.on_finish();
  return install_verified(executable, answer.body, release.signature, settings.pubkey);
}

}  // namespace korvi::app::updater
