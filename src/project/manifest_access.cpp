#include "project/manifest_access.hpp"

#include "base/files.hpp"
#include "base/stamps.hpp"
#include "project/project_folder.hpp"

namespace korvi::project {

std::mutex& manifest_lock() {
  static std::mutex lock;
  return lock;
}

std::filesystem::path manifest_path(const std::filesystem::path& project) {
  return project / "korvi.json";
}

Result<ProjectManifest> read_manifest(const std::filesystem::path& project) {
  if (auto checked = check_project_path(project.native()); !checked.ok())
    return checked.take_error();
  auto text = read_text_file(manifest_path(project));
  if (!text.ok()) return fail("Failed to read project manifest: " + text.error());
  auto manifest = manifest_from_json(text.value());
  if (!manifest.ok()) return fail("Failed to parse project manifest: " + manifest.error());
  return manifest;
}

Result<StagedFile> stage_manifest(const std::filesystem::path& project,
                                  const ProjectManifest& manifest) {
  ProjectManifest stamped = manifest;
  stamped.modified = now_rfc3339();
  auto staged = StagedFile::create(manifest_path(project));
  if (!staged.ok()) return fail("Failed to write manifest: " + staged.error());
  if (auto written = staged->write(to_pretty_json(stamped)); !written.ok())
    return fail("Failed to write manifest: " + written.error());
  return staged;
}

Status write_manifest(const std::filesystem::path& project, const ProjectManifest& manifest) {
  auto staged = stage_manifest(project, manifest);
  if (!staged.ok()) return staged.take_error();
  if (auto committed = staged->commit(); !committed.ok())
    return fail("Failed to write manifest: " + committed.error());
  return {};
}

Result<ProjectManifest> open_project(std::string_view path) {
  std::lock_guard guard(manifest_lock());
  return read_manifest(std::filesystem::path(path));
}

}  // namespace korvi::project
