#pragma once
// Reaching a project's manifest, korvi.json. Every read-modify-write of any
// manifest holds manifest_lock() from before read_manifest until after
// write_manifest, so readers that take the lock (open_project) never see a
// manifest between the read and the write of another operation.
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

// project folder / "korvi.json"
std::filesystem::path manifest_path(const std::filesystem::path& project);

// Reads and parses the manifest; does not take the lock.
// "Failed to read project manifest: {}" / "Failed to parse project manifest: {}".
Result<ProjectManifest> read_manifest(const std::filesystem::path& project);

// Writes a copy of `manifest` with `modified` set to now, replacing korvi.json
// whole; does not take the lock and leaves the caller's manifest as it was.
// "Failed to write manifest: {}".
Status write_manifest(const std::filesystem::path& project, const ProjectManifest& manifest);

// The same stamped copy written whole under a temporary name beside
// korvi.json, for a caller that puts it in place together with another file.
// "Failed to write manifest: {}".
Result<StagedFile> stage_manifest(const std::filesystem::path& project,
                                  const ProjectManifest& manifest);

// Reads the manifest under the lock.
Result<ProjectManifest> open_project(std::string_view path);

}  // namespace korvi::project
