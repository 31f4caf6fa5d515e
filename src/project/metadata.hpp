#pragma once
// Editing the book's descriptive fields in the manifest.
#include "base/result.hpp"
#include "model/manifest.hpp"
#include "model/metadata_args.hpp"

namespace korvi::project {

// Replaces each manifest field whose argument is present, as passed, and
// writes the manifest. The answer is the changed manifest with the `modified`
// it had before this write.
Result<ProjectManifest> update_project_metadata(const UpdateProjectMetadataArgs& args);

}  // namespace korvi::project
