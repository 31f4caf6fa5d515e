#include "commands/show_in_folder.hpp"

#include <filesystem>
#include <system_error>

#include "commands/file_manager.hpp"

namespace korvi::commands {

Status show_in_folder(const std::string& path) {
  namespace fs = std::filesystem;
  std::error_code ec;
  fs::file_status status = path.empty() ? fs::file_status() : fs::status(path, ec);
  if (ec || !fs::exists(status)) return fail("File not found: " + path);

  fs::path item = fs::absolute(fs::path(path), ec);
  if (ec) return fail("File not found: " + path);
  item = item.lexically_normal();
  if (item.has_filename() == false && item.has_parent_path()) item = item.parent_path();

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
