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

  auto item_uri = file_uri(item);
  if (!item_uri.ok()) return fail("Failed to open file manager: " + item_uri.error());
  Status shown = file_manager_show_item(item_uri.value());
  if (shown.ok()) return {};

  // No file manager on the bus: open the folder that holds the item.
  fs::path folder = item.has_parent_path() ? item.parent_path() : item;
  auto folder_uri = file_uri(folder);
  if (!folder_uri.ok()) return fail("Failed to open file manager: " + folder_uri.error());
  Status started = start_detached(xdg_open_argv(folder_uri.value()));
  if (!started.ok()) {
    return fail("Failed to open file manager: " + shown.error() + "; xdg-open: " + started.error());
  }
  return {};
}

}  // namespace korvi::commands
