/*
 * Finds an unused file name by probing the folder; nothing is created or reserved, so the answer
 * holds only until another writer takes that name.
 */
#include "project/first_free_name.hpp"

#include "base/files.hpp"
#include "project/slug.hpp"

namespace korvi::project {

std::string first_free_name(const std::filesystem::path& folder, std::string_view base) {
  const auto taken = [&](const std::string& name) {
    return path_exists(folder / (name + ".json"));
  };
  std::string name(base);
  // With ch.json and ch-2.json present, the counter runs 2, 3 and "ch-3" is returned.
  for (unsigned long counter = 2; taken(name); ++counter) {
    name = std::string(base) + "-" + std::to_string(counter);
  }
  return name;
}

std::string first_free_name_for_title(const std::filesystem::path& folder, std::string_view title) {
  const std::string slug = file_name_slug(title);
  return first_free_name(folder, slug.empty() ? "untitled" : slug);
}

}  // namespace korvi::project
