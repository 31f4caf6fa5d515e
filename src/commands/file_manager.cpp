#include "commands/file_manager.hpp"

#include <gio/gio.h>

#include <memory>

namespace korvi::commands {

namespace {

// How long a click on "Show in Folder" may keep the window waiting for a file
// manager that has to be started first.
constexpr int kShowItemsTimeoutMs = 5000;

struct GErrorFree {
  void operator()(GError* e) const { g_error_free(e); }
};
using ErrorPtr = std::unique_ptr<GError, GErrorFree>;

struct GObjectUnref {
  void operator()(gpointer o) const { g_object_unref(o); }
};

std::string take_message(GError* error, const char* fallback) {
  ErrorPtr owned(error);
  return owned && owned->message ? owned->message : fallback;
}

}  // namespace

Result<std::string> file_uri(const std::filesystem::path& absolute_path) {
  GError* error = nullptr;
  gchar* uri = g_filename_to_uri(absolute_path.c_str(), nullptr, &error);
  if (uri == nullptr) return fail(take_message(error, "not an absolute path"));
  std::string out(uri);
  g_free(uri);
  return out;
}

Status file_manager_show_item(const std::string& item_uri) {
  GError* error = nullptr;
  gchar* address = g_dbus_address_get_for_bus_sync(G_BUS_TYPE_SESSION, nullptr, &error);
  if (address == nullptr) return fail(take_message(error, "no session bus"));
  // A connection of our own for this call: nothing is kept between calls, and
  // the bus named by the environment at this moment is the one used.
  GDBusConnection* connection = g_dbus_connection_new_for_address_sync(
      address,
      static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                        G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
      nullptr, nullptr, &error);
  g_free(address);
  if (connection == nullptr) return fail(take_message(error, "cannot connect to the session bus"));
  std::unique_ptr<GDBusConnection, GObjectUnref> owned(connection);

  GVariantBuilder items;
  g_variant_builder_init(&items, G_VARIANT_TYPE("as"));
  g_variant_builder_add(&items, "s", item_uri.c_str());
  GVariant* reply = g_dbus_connection_call_sync(
      connection, "org.freedesktop.FileManager1", "/org/freedesktop/FileManager1",
      "org.freedesktop.FileManager1", "ShowItems", g_variant_new("(ass)", &items, ""), nullptr,
      G_DBUS_CALL_FLAGS_NONE, kShowItemsTimeoutMs, nullptr, &error);
  g_dbus_connection_close_sync(connection, nullptr, nullptr);
  if (reply == nullptr) return fail(take_message(error, "ShowItems failed"));
  g_variant_unref(reply);
  return {};
}

std::vector<std::string> xdg_open_argv(const std::string& folder_uri) {
  return {"xdg-open", folder_uri};
}

Status start_detached(const std::vector<std::string>& argv) {
  std::vector<gchar*> raw;
  raw.reserve(argv.size() + 1);
  for (const auto& a : argv) raw.push_back(const_cast<gchar*>(a.c_str()));
  raw.push_back(nullptr);
  GError* error = nullptr;
  // Without G_SPAWN_DO_NOT_REAP_CHILD GLib reaps the child itself, so nothing
  // is left to wait for.
  gboolean started =
      g_spawn_async(nullptr, raw.data(), nullptr,
                    static_cast<GSpawnFlags>(G_SPAWN_SEARCH_PATH | G_SPAWN_STDOUT_TO_DEV_NULL |
                                             G_SPAWN_STDERR_TO_DEV_NULL),
                    nullptr, nullptr, nullptr, &error);
  if (!started) return fail(take_message(error, "cannot start the program"));
  return {};
}

}  // namespace korvi::commands
