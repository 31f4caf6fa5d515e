#pragma once
// Sections that earlier versions named "" (a page titled "***" got the file
// ".json"): such a name is refused now, so the section would no longer open,
// save or export. Opening the project gives each one a name of its own.
#include <filesystem>

#include "base/result.hpp"
#include "model/manifest.hpp"

namespace korvi::project {

// Whether a spine entry's file is one of the names that name no file ("",
// "." and "..").
bool has_unnamed_section(const ProjectManifest& manifest);

// Under the manifest lock: gives every such entry the first free name made
// from its title ("untitled" when it has no letter or digit), moves its
// section file there when it exists, and writes the manifest. Answers the
// manifest as stored.
Result<ProjectManifest> name_unnamed_sections(const std::filesystem::path& project);

}  // namespace korvi::project
