// Deleting one file of the file module.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "base/file_system_calls.hpp"
#include "base/files.hpp"
#include "base/files_internal.hpp"

namespace korvi {

Status remove_file(const std::filesystem::path& path) {
  TRY(files_detail::check_path(path));
  // unlink, not remove(): a folder at the path is refused (EISDIR), so a
  // delete can never take a folder or anything inside one with it.
  if (file_system_calls().unlink(path.c_str()) != 0) return fail(system_error_text(errno));
  // Until the folder is flushed, a power cut could bring the file back.
  return flush_folder(files_detail::folder_of(path));
}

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

}  // namespace korvi
