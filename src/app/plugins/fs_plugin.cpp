#include <glib.h>

#include "app/plugins/fs_commands.hpp"
#include "app/plugins/plugins.hpp"

namespace korvi::app {

namespace {

// The folders as the user's session names them now ($HOME and the XDG user
// folders); a folder the session does not name matches nothing.
config::UserFolders current_user_folders() {
  config::UserFolders f;
  if (const char* home = g_get_home_dir()) f.home = home;
  if (const char* docs = g_get_user_special_dir(G_USER_DIRECTORY_DOCUMENTS)) f.documents = docs;
  if (const char* desk = g_get_user_special_dir(G_USER_DIRECTORY_DESKTOP)) f.desktop = desk;
  return f;
}

}  // namespace

Plugin fs_plugin() { return fs_plugin_with(current_user_folders); }

}  // namespace korvi::app
