#pragma once
// The section folder of each spine entry type, and the path of a section file.
// Entry types reach the store as plain strings from the page and are matched
// exactly: "Chapter" with a capital C has no folder.
#include <array>
#include <filesystem>
#include <optional>
#include <string_view>

#include "model/manifest.hpp"

namespace korvi::project {

// The folders that hold section files, one for each entry type.
inline constexpr std::array<std::string_view, 3> section_folders{"chapters", "front-matter",
                                                                 "back-matter"};

// "front-matter" -> front-matter, "chapter" -> chapters, "back-matter" -> back-matter.
std::optional<std::string_view> section_folder_of(std::string_view entry_type);
std::string_view section_folder_of(SpineEntryType type);

// project / folder / (file_name + ".json"); ".json" is appended also when the
// name already ends in it. The caller has checked file_name.
std::filesystem::path section_file_path(const std::filesystem::path& project,
                                        std::string_view folder, std::string_view file_name);

}  // namespace korvi::project
