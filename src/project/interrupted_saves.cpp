/*
 * Sweeps leftover temporaries folder by folder, carrying on past a failure and keeping only the
 * first error.
 */
#include "project/interrupted_saves.hpp"

#include <string_view>

#include "base/files.hpp"
#include "project/section_folders.hpp"

namespace korvi::project {

Status clear_interrupted_saves(const std::filesystem::path& project) {
  Status first_failure;
  const auto clear = [&first_failure](const std::filesystem::path& folder) {
    if (auto cleared = remove_stale_temporaries(folder); !cleared.ok() && first_failure.ok())
      first_failure = cleared;
  };
  clear(project);
  for (std::string_view folder : section_folders) clear(project / folder);
  clear(project / "notes");
  // Old covers that set_cover_image moved aside sit here under hidden temporary names until this
  // sweep.
  clear(project / "assets");
  return first_failure;
}

}  // namespace korvi::project
