#include "project/interrupted_saves.hpp"

#include <array>
#include <string_view>

#include "base/files.hpp"

namespace korvi::project {

Status clear_interrupted_saves(const std::filesystem::path& project) {
  static constexpr std::array<std::string_view, 6> folders{
      "", "chapters", "front-matter", "back-matter", "notes", "assets"};
  Status first_failure;
  for (std::string_view folder : folders) {
    const auto path = folder.empty() ? project : project / folder;
    if (auto cleared = remove_stale_temporaries(path); !cleared.ok() && first_failure.ok())
      first_failure = cleared;
  }
  return first_failure;
}

}  // namespace korvi::project
