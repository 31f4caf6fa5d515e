#pragma once
// The file-system scope of the fs plugin: a path may be touched only when its
// canonical form lies inside an allowed folder. Canonical means every "."
// and ".." is gone and every symbolic link that exists is followed, so neither
// can lead outside the folders.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.hpp"
#include "config/permission_list.hpp"

namespace korvi::config {

// The folders that the pattern variables name; an empty one matches nothing.
struct UserFolders {
  std::filesystem::path home;       // $HOME
  std::filesystem::path documents;  // $DOCUMENT
  std::filesystem::path desktop;    // $DESKTOP
};

// The path with ".", ".." and existing symbolic links resolved; a part that
// does not exist yet is kept as written. Fails for a relative path.
Result<std::filesystem::path> canonical_path(const std::filesystem::path& path);

// True when the canonical `path` matches an allow pattern and no deny pattern
// of any of the scopes. Patterns are "$VAR/**" or "$VAR/SUB/**" (everything
// below that folder, not the folder itself) or "$VAR/SUB" naming one path
// exactly; "$VAR" alone names the folder.
bool scope_allows(const std::vector<const FsScope*>& scopes, const UserFolders& folders,
                  const std::filesystem::path& canonical);

// The canonical path when the scopes allow `path`, else "forbidden path: {}"
// with the path as the page gave it.
Result<std::filesystem::path> check_fs_path(const std::vector<const FsScope*>& scopes,
                                            const UserFolders& folders, std::string_view path);

}  // namespace korvi::config
