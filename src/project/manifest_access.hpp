#pragma once
// Reaching a project's manifest, korvi.json. Every read-modify-write of any
// manifest holds a ManifestUpdate (manifest_lock() and the project folder's
// lock across processes) from before read_manifest until after
// write_manifest, so readers that take the lock (open_project) never see a
// manifest between the read and the write of another operation, and two
// programs changing one manifest at once lose neither change.
#include <filesystem>
#include <mutex>
#include <string_view>

#include "base/files.hpp"
#include "base/result.hpp"
#include "model/manifest.hpp"

namespace korvi::project {

// The one process-wide lock for all projects. Not re-entrant: a holder calls
// read_manifest/write_manifest, never open_project. std::mutex has no poisoned
// state, and every holder takes it through a scoped guard, so it is released
// on every way out.
std::mutex& manifest_lock();

// Held over a read-modify-write of the manifest of `project`: manifest_lock()
// for the threads of this process, then the project folder's advisory lock
// for other programs writing the same project (korvi-invoke, a second
// session). No holder takes a second one.
class ManifestUpdate {
 public:
  explicit ManifestUpdate(const std::filesystem::path& project)
      : guard_(manifest_lock()), folder_(project) {}

 private:
  std::lock_guard<std::mutex> guard_;
  FolderLock folder_;
};

// project folder / "korvi.json"
std::filesystem::path manifest_path(const std::filesystem::path& project);

// Reads and parses the manifest; does not take the lock.
// "Failed to read project manifest: {}" / "Failed to parse project manifest: {}".
Result<ProjectManifest> read_manifest(const std::filesystem::path& project);

// Writes a copy of `manifest` with `modified` set to now, replacing korvi.json
// whole; does not take the lock and leaves the caller's manifest as it was.
// "Failed to write manifest: {}".
Status write_manifest(const std::filesystem::path& project, const ProjectManifest& manifest);

// Reads the manifest under the lock.
Result<ProjectManifest> open_project(std::string_view path);

}  // namespace korvi::project
