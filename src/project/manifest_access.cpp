/*
 * Loads and stores korvi.json. Reading checks the path, then the file's text, then its JSON, and
 * stops at the first failure. Only open_project takes the lock here, so a caller that changes a
 * manifest must hold it around both read_manifest and write_manifest.
 */
#include "project/manifest_access.hpp"

#include "base/files.hpp"
#include "base/stamps.hpp"
#include "project/project_folder.hpp"

namespace korvi::project {

std::mutex& manifest_lock() {
  // Built on first use, which the language guarantees happens once even when threads race here.
  static std::mutex lock;
  return lock;
}

std::filesystem::path manifest_path(const std::filesystem::path& project) {
  return project / "korvi.json";
}

Result<ProjectManifest> read_manifest(const std::filesystem::path& project) {
  TRY(check_project_path(project.native()));
  const std::string text =
      TRY(read_text_file(manifest_path(project)).context("Failed to read project manifest"));
  return manifest_from_json(text).context("Failed to parse project manifest");
}

Status write_manifest(const std::filesystem::path& project, const ProjectManifest& manifest) {
  ProjectManifest stamped = manifest;
  stamped.modified = now_rfc3339();
  return write_file_atomic(manifest_path(project), to_pretty_json(stamped))
      .context("Failed to write manifest");
}

Result<ProjectManifest> open_project(std::string_view path) {
  std::lock_guard guard(manifest_lock());
  return read_manifest(std::filesystem::path(path));
}

}  // namespace korvi::project
