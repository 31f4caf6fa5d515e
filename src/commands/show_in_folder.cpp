#include "commands/show_in_folder.hpp"

#include <filesystem>
#include <system_error>

#include "base/shown_text.hpp"
#include "commands/file_manager.hpp"

namespace korvi::commands {

Status show_in_folder(const std::string& path) {
  namespace fs = std::filesystem;
  std::error_code ec;
  // A NUL byte would cut the path short at the system call and name another
  // file; no file has such a name.
  const bool nameable = !path.empty() && path.find('\0') == std::string::npos;
  fs::file_status status = nameable ? fs::status(path, ec) : fs::file_status();
  if (ec || !fs::exists(status))
    return fail("File not found: " + shown_value(path, kShownPathBytes));

  fs::path item = fs::absolute(fs::path(path), ec);
  if (ec) return fail("File not found: " + shown_value(path, kShownPathBytes));
  // "/a/./b/" and "/a/b" are the same item; a trailing slash names no file.
  item = item.lexically_normal();
  if (!item.has_filename() && item.has_parent_path()) item = item.parent_path();

  const std::string item_uri = TRY(file_uri(item).context("Failed to open file manager"));
  Status shown = file_manager_show_item(item_uri);
  if (shown.ok()) return {};

  // No file manager on the bus: open the folder that holds the item.
  fs::path folder = item.has_parent_path() ? item.parent_path() : item;
  const std::string folder_uri = TRY(file_uri(folder).context("Failed to open file manager"));
  Status started = start_detached(xdg_open_argv(folder_uri));
  if (!started.ok()) {
    return fail("Failed to open file manager: " + shown.error() + "; xdg-open: " + started.error());
  }
  return {};
}

}  // namespace korvi::commands
