#pragma once
// The library view: every project in the library folder, newest first.
#include <fcntl.h>

#include <filesystem>
#include <vector>

#include "base/result.hpp"
#include "model/store_answers.hpp"

namespace korvi::project {

// One entry per library folder entry whose korvi.json reads and parses; other
// entries are left out silently. Creates the library folder when it is
// missing. Sorted by `modified` as text, newest first, stable.
Result<std::vector<ProjectListEntry>> list_projects();
// The same for the library folder `library`.
Result<std::vector<ProjectListEntry>> list_projects_in(const std::filesystem::path& library);

// Whether the project folder has a cover picture of any of the four endings;
// a relative `project` is taken from the open folder `relative_to`.
bool project_has_cover(const std::filesystem::path& project, int relative_to = AT_FDCWD);

}  // namespace korvi::project
