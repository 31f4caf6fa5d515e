/*
 * Maps a section's kind to its folder and builds the path of its file. The text overload can
 * answer nothing, so its result must be tested; the enumeration overload always gives a folder.
 */
#include "project/section_folders.hpp"

#include <string>

namespace korvi::project {

std::optional<std::string_view> section_folder_of(std::string_view entry_type) {
  if (entry_type == "front-matter") return std::string_view("front-matter");
  if (entry_type == "chapter") return std::string_view("chapters");
  if (entry_type == "back-matter") return std::string_view("back-matter");
  return std::nullopt;
}

std::string_view section_folder_of(SpineEntryType type) {
  switch (type) {
    case SpineEntryType::FrontMatter:
      return "front-matter";
    case SpineEntryType::BackMatter:
      return "back-matter";
    case SpineEntryType::Chapter:
      break;
  }
  return "chapters";
}

std::filesystem::path section_file_path(const std::filesystem::path& project,
                                        std::string_view folder, std::string_view file_name) {
  // Appending as text keeps dots in the name: "a.b" becomes "a.b.json", where replace_extension
  // would give "a.json".
  return project / std::filesystem::path(folder) / (std::string(file_name) + ".json");
}

}  // namespace korvi::project
