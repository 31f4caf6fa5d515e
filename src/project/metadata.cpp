/*
 * Applies a partial edit to a project's manifest: it reads korvi.json, overwrites the fields the
 * caller supplied and writes the whole manifest back.
 */
#include "project/metadata.hpp"

#include <filesystem>
#include <mutex>

#include "project/manifest_access.hpp"

namespace korvi::project {
namespace {

// An absent value keeps the field, while an empty string counts as given and clears it.
void replace_if_given(std::string& field, const std::optional<std::string>& value) {
  if (value) field = *value;
}

}  // namespace

Result<ProjectManifest> update_project_metadata(const UpdateProjectMetadataArgs& args) {
  const std::filesystem::path project(args.project_path);
  // Must come before the read, or another writer's change could be lost; released on return, also
  // when a TRY leaves early.
  const ManifestUpdate update(project);
  ProjectManifest manifest = TRY(read_manifest(project));

  replace_if_given(manifest.title, args.title);
  replace_if_given(manifest.subtitle, args.subtitle);
  replace_if_given(manifest.author.name, args.author_name);
  replace_if_given(manifest.author.bio, args.author_bio);
  replace_if_given(manifest.language, args.language);
  replace_if_given(manifest.isbn, args.isbn);
  replace_if_given(manifest.publisher, args.publisher);
  replace_if_given(manifest.theme, args.theme);
  replace_if_given(manifest.trim_size, args.trim_size);

  TRY(write_manifest(project, manifest));
  return manifest;
}

}  // namespace korvi::project
