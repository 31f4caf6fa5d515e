/*
 * Walks one folder, without descending into subfolders, and collects the paths that pass the
 * extension test; a failure to open the folder is returned as the system's error text.
 */
#include "base/json_files.hpp"

namespace korvi {

bool has_json_extension(const std::filesystem::path& name) {
  return name.filename().extension() == ".json";
}

Result<std::vector<std::filesystem::path>> list_json_files(const std::filesystem::path& folder) {
  std::error_code ec;
  std::filesystem::directory_iterator it(folder, ec);
  if (ec) return fail(ec.message());
  std::vector<std::filesystem::path> files;
  for (const std::filesystem::directory_iterator end; it != end; it.increment(ec)) {
    if (ec) break;
    if (has_json_extension(it->path())) files.push_back(it->path());
  }
  return files;
}

}  // namespace korvi
