#pragma once
// The fs plugin's commands, each acting only on paths inside its scopes:
// read_file, read_text_file, write_file, write_text_file, mkdir, read_dir,
// remove, rename, copy_file, exists and stat. Any other name (the file-handle
// commands open and write among them) answers "Command {} not found".
#include <string_view>
#include <vector>

#include "base/json_value.hpp"
#include "base/result.hpp"
#include "config/fs_scope.hpp"

namespace korvi::app {

Result<json::Value> run_fs_command(std::string_view command, const json::Value& args,
                                   const std::vector<const config::FsScope*>& scopes,
                                   const config::UserFolders& folders);

// Replaces `path` with `bytes` only once they are whole on disk (a temporary
// file in the same folder, flushed, then renamed over the old one).
Status write_file_whole(const std::filesystem::path& path, std::string_view bytes);

}  // namespace korvi::app
