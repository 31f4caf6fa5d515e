#pragma once
// New section files never overwrite old ones: a name already taken in its
// folder gets a counter.
#include <filesystem>
#include <string>
#include <string_view>

namespace korvi::project {

// `base` when folder/base.json is absent, else the first absent of base-2,
// base-3, ... An entry of any kind (file or folder) takes the name.
std::string first_free_name(const std::filesystem::path& folder, std::string_view base);

// The first free name for a new section titled `title`: based on its slug, or
// on "untitled" when the title has no letter or digit ("***"), since an empty
// name is no file name.
std::string first_free_name_for_title(const std::filesystem::path& folder, std::string_view title);

}  // namespace korvi::project
