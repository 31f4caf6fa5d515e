#pragma once
// The identifier an e-book carries. Reading devices know a book by it: a new
// one on every export would make each re-export another book and lose the
// reader's place, so a book without an ISBN gets one derived from what never
// changes in its project.
#include <string>

#include "model/manifest.hpp"

namespace korvi::exporter {

// The ISBN when the manifest has one; otherwise "urn:uuid:" and a name-based
// UUID (version 8, SHA-256 of a fixed namespace and the project's creation
// stamp), the same for every export of the project, whatever its title.
std::string book_identifier(const ProjectManifest& manifest);

}  // namespace korvi::exporter
