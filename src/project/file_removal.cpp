#include "project/file_removal.hpp"

#include <sys/stat.h>

#include <cerrno>

#include "base/files.hpp"

namespace korvi::project {

Status remove_file_if_present(const std::filesystem::path& path) {
  struct stat info {};
  // lstat: a link at the path is the entry to remove, wherever it points.
  if (::lstat(path.c_str(), &info) != 0) {
    // No entry there, or a part of the path that is no folder: nothing to
    // delete. Anything else means the file may well be there.
    if (errno == ENOENT || errno == ENOTDIR) return {};
    return fail(system_error_text(errno));
  }
  return remove_file(path);
}

}  // namespace korvi::project
