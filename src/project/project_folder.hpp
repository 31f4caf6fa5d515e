#pragma once
// The checks an operation makes on the project folder it is given before it
// reads or writes inside it. An empty path would mean whatever the current
// folder happens to be; a folder without korvi.json is no project, and an
// operation that writes there would leave stray folders and files behind.
#include <filesystem>
#include <string_view>

#include "base/result.hpp"

namespace korvi::project {

// "Project path is empty" for the empty path; nothing else is checked.
Status check_project_path(std::string_view project_path);

// The same, and then that the folder holds korvi.json (a file, not a folder):
// else "{what}: " followed by the system's text, as reading the manifest
// would fail. Operations that write into a project call this first.
Status require_project(const std::filesystem::path& project,
                       std::string_view what = "Failed to read project manifest");

}  // namespace korvi::project
