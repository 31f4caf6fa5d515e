/*
 * Gives spine entries whose file is "", "." or ".." a usable name. One pass over the spine picks a
 * free name, moves the section file if there is one, and changes the entries in memory. The
 * manifest is written once, after the loop.
 */
#include "project/unnamed_sections.hpp"

#include <algorithm>
#include <mutex>

#include "base/files.hpp"
#include "project/first_free_name.hpp"
#include "project/manifest_access.hpp"
#include "project/section_folders.hpp"

namespace korvi::project {
namespace {

bool is_unnamed(const std::string& file) { return file.empty() || file == "." || file == ".."; }

}  // namespace

bool has_unnamed_section(const ProjectManifest& manifest) {
  return std::any_of(manifest.spine.begin(), manifest.spine.end(),
                     [](const SpineEntry& e) { return is_unnamed(e.file); });
}

Result<ProjectManifest> name_unnamed_sections(const std::filesystem::path& project) {
  // Held until the function returns, so the read below and the write at the end belong to one
  // update.
  const ManifestUpdate update(project);
  ProjectManifest manifest = TRY(read_manifest(project));
  for (SpineEntry& entry : manifest.spine) {
    if (!is_unnamed(entry.file)) continue;
    // A copy, because the inner loop reaches this same entry and overwrites its file while still
    // comparing against the old value.
    const std::string old_file = entry.file;
    const auto folder = project / std::filesystem::path(section_folder_of(entry.type));
    const std::string name = first_free_name_for_title(folder, entry.title);
    const auto old_path = section_file_path(project, section_folder_of(entry.type), old_file);
    if (path_exists(old_path)) {
      // The new name lasts before the manifest names it.
      TRY(rename_file(old_path, section_file_path(project, section_folder_of(entry.type), name))
              .context("Failed to rename section '" + old_file + ".json'"));
    }
    // Entries of the same kind that shared the old name share the new one.
    for (SpineEntry& other : manifest.spine) {
      // The type has to match too, since the folder comes from it: a FrontMatter "" and a
      // BackMatter "" are different files. Entries renamed here are skipped when the outer loop
      // reaches them.
      if (other.type == entry.type && other.file == old_file) other.file = name;
    }
  }
  TRY(write_manifest(project, manifest));
  return manifest;
}

}  // namespace korvi::project
