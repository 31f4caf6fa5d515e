#include "project/first_free_name.hpp"

#include "base/files.hpp"

namespace korvi::project {

std::string first_free_name(const std::filesystem::path& folder, std::string_view base) {
  const auto taken = [&](const std::string& name) {
    return path_exists(folder / (name + ".json"));
  };
  std::string name(base);
  for (unsigned long counter = 2; taken(name); ++counter) {
    name = std::string(base) + "-" + std::to_string(counter);
  }
  return name;
}

}  // namespace korvi::project
