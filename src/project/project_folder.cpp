/*
 * Refuses an empty path before any disk access, then lets one stat of the manifest decide whether
 * the folder is a project.
 */
#include "project/project_folder.hpp"

#include <sys/stat.h>

#include <cerrno>

#include "base/files.hpp"
#include "base/text_concat.hpp"
#include "project/manifest_access.hpp"

namespace korvi::project {

Status check_project_path(std::string_view project_path) {
  if (project_path.empty()) return fail("Project path is empty");
  return {};
}

Status require_project(const std::filesystem::path& project, std::string_view what) {
  TRY(check_project_path(project.native()));
  struct stat info {};
  if (::stat(manifest_path(project).c_str(), &info) != 0)
    return fail(concat(what, ": ", system_error_text(errno)));
  // stat succeeds on a folder too, so one bearing the manifest's name needs its own refusal.
  if (S_ISDIR(info.st_mode)) return fail(concat(what, ": ", system_error_text(EISDIR)));
  return {};
}

}  // namespace korvi::project
