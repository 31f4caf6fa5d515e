#include "project/save_stamps.hpp"

#include <cstdlib>
#include <map>
#include <mutex>

#include "base/files.hpp"
#include "project/manifest_access.hpp"

namespace korvi::project {
namespace {

using Clock = std::chrono::steady_clock;

struct ProjectStamps {
  std::optional<Clock::time_point> written;
  std::optional<std::string> kept;
};

// By the project folder as an absolute, normal path: the page names a project
// by the path the library listed, but a caller may add a "." or a last "/".
std::map<std::string, ProjectStamps>& stamps() {
  static std::map<std::string, ProjectStamps> table;
  return table;
}

std::string key_of(const std::filesystem::path& project) {
  std::error_code ec;
  auto absolute = std::filesystem::absolute(project, ec);
  if (ec) absolute = project;
  auto normal = absolute.lexically_normal();
  if (!normal.has_filename()) normal = normal.parent_path();
  return normal.string();
}

}  // namespace

void write_kept_stamps_before_exit() {
  std::unique_lock guard(manifest_lock(), std::try_to_lock);
  if (guard.owns_lock()) (void)write_kept_stamps();
}

bool manifest_written_recently(const std::filesystem::path& project) {
  const auto found = stamps().find(key_of(project));
  return found != stamps().end() && found->second.written &&
         Clock::now() - *found->second.written < kStampWriteInterval;
}

void keep_stamp(const std::filesystem::path& project, std::string stamp) {
  // The table is made before the exit handler is registered, so that it is
  // still there when the handler runs.
  auto& table = stamps();
  static std::once_flag at_exit;
  std::call_once(at_exit, [] { std::atexit(write_kept_stamps_before_exit); });
  table[key_of(project)].kept = std::move(stamp);
}

std::optional<std::string> kept_stamp(const std::filesystem::path& project) {
  const auto found = stamps().find(key_of(project));
  if (found == stamps().end()) return std::nullopt;
  return found->second.kept;
}

void manifest_written(const std::filesystem::path& project) {
  auto& entry = stamps()[key_of(project)];
  entry.written = Clock::now();
  entry.kept.reset();
}

std::string later_stamp(std::string stored, const std::optional<std::string>& kept) {
  // Both are UTC in one form, so their text sorts as their time does.
  return kept && *kept > stored ? *kept : stored;
}

Status write_kept_stamps() {
  Status first;
  for (auto& [key, entry] : stamps()) {
    if (!entry.kept) continue;
    const std::filesystem::path project(key);
    // read_manifest gives the kept stamp as the manifest's `modified`. A
    // manifest that can no longer be read has nothing left to stamp.
    auto manifest = read_manifest(project);
    if (!manifest.ok()) {
      entry.kept.reset();
      continue;
    }
    auto written = write_file_atomic(manifest_path(project), to_pretty_json(manifest.value()))
                       .context("Failed to write manifest");
    if (written.ok()) {
      entry.written = Clock::now();
      entry.kept.reset();
    } else if (first.ok()) {
      first = std::move(written);
    }
  }
  return first;
}

}  // namespace korvi::project
