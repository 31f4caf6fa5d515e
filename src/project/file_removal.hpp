#pragma once
// Deleting one record file of the store (a section, a note, a snippet) where
// "already gone" is success. Only a file that is truly absent counts as gone:
// one that cannot be examined (a folder on the way that cannot be searched, a
// loop of links) or cannot be removed is an error, never a quiet success.
#include <filesystem>

#include "base/result.hpp"

namespace korvi::project {

// Removes the file at `path`; succeeds when nothing is there. The error is the
// system's text for the step that failed.
Status remove_file_if_present(const std::filesystem::path& path);

}  // namespace korvi::project
