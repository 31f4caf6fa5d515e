#pragma once
// Where the store keeps the user's data. The home folder is looked up anew at
// every call (tests and users may change HOME while the program runs), and
// computing a path never touches the disk.
#include <filesystem>

namespace korvi::project {

// HOME when set (also when set to the empty text), else USERPROFILE, else ".".
std::filesystem::path home_dir_path();

// home / ".korvi"
std::filesystem::path user_data_dir_path();

// home / ".korvi" / "projects": the library of book projects.
std::filesystem::path library_dir_path();

// home / ".korvi" / "snippets": the user's own snippets.
std::filesystem::path snippets_dir_path();

}  // namespace korvi::project
