#pragma once
// The fs plugin's commands, each acting only on paths inside its scopes:
// read_file, read_text_file, write_file, write_text_file, mkdir, read_dir,
// remove, rename, copy_file, exists and stat. Any other name (the file-handle
// commands open and write among them) answers "Command {} not found".
#include <filesystem>
#include <functional>
#include <string_view>

#include "app/shell/services.hpp"
#include "base/result.hpp"
#include "config/fs_scope.hpp"

namespace korvi::app {

// The user's folders as they stand when a call comes.
using UserFoldersNow = std::function<config::UserFolders()>;

// The fs plugin, acting inside the scopes the permission list grants each
// call, with the folders `folders` names (the session's, or a test's).
Plugin fs_plugin_with(UserFoldersNow folders);

// Replaces `path` with `bytes` only once they are whole on disk (a temporary
// file in the same folder, flushed, then renamed over the old one).
Status write_file_whole(const std::filesystem::path& path, std::string_view bytes);

}  // namespace korvi::app
