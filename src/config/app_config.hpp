#pragma once
// The application's own settings, fixed when the program is built: identity,
// the single window, the page's security settings, bundle icons, update
// settings, the window icon, the embedded page and the permission list. The
// shell reads this record once at start-up; nothing changes it afterwards.
#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "base/embedded_files.hpp"
#include "base/json_value.hpp"
#include "base/result.hpp"
#include "config/permission_list.hpp"
#include "config/semantic_version.hpp"

namespace korvi::config {

struct PackageInfo {
  std::string name;
  SemanticVersion version;
  std::string authors;
  std::string description;
  std::string package_name;  // the product name in lower case
};

struct WindowConfig {
  std::string label;
  std::string url;  // a page of the embedded assets
  std::string title;
  int width = 0;
  int height = 0;
  int min_width = 0;
  int min_height = 0;
  bool devtools = false;
  bool resizable = true;
  bool maximizable = true;
  bool minimizable = true;
  bool closable = true;
  bool decorations = true;
  bool visible = true;
  bool focus = true;
  bool fullscreen = false;
  bool maximized = false;
  bool center = false;
  bool drag_drop_enabled = true;
  bool zoom_hotkeys_enabled = false;
  bool incognito = false;
  bool javascript_disabled = false;
};

// What the page may load and run. The policy is sent as a header with every
// response of the page's own scheme.
struct SecurityConfig {
  std::string content_security_policy;
  std::map<std::string, std::string> extra_headers;
  // A certificate the web view trusts for 127.0.0.1; empty in the program,
  // set only by the tests' program for its local support service.
  std::string local_certificate_file;
};

struct UpdaterSettings {
  std::vector<std::string> endpoints;
  std::string pubkey;  // Base64 of a minisign public-key file
  // A certificate file trusted in place of the system's; empty in the
  // program, set only by the test program for its local update service.
  std::string ca_file;
};

// 32 x 32 pixels, 8 bits each of red, green, blue and alpha, row by row.
struct WindowIcon {
  static constexpr int kSize = 32;
  std::array<std::uint8_t, kSize * kSize * 4> rgba{};
};

struct AppConfig {
  std::string product_name;
  std::string version;
  std::string identifier;
  std::vector<WindowConfig> windows;
  SecurityConfig security;
  std::vector<std::string> bundle_icons;
  // Plugin name -> its settings; only the updater has any.
  json::Object plugins;
  UpdaterSettings updater;
  // The help chat's service ("https://.../api"), handed to the page; empty:
  // none.
  std::string support_base_url;
};

// Everything the shell needs at start-up, built in one pass.
struct AppContext {
  AppConfig config;
  PackageInfo package;
  WindowIcon window_icon;
  PermissionList permissions;
  embedded::EmbeddedFiles assets{nullptr, 0};
};

// Fills the record with the compiled-in values. It fails only when one of them
// does not parse, which would be a fault of the build.
Result<AppContext> generate_app_context(const embedded::EmbeddedFiles& assets);

// The main window of `config` (label "main"), or nullptr.
const WindowConfig* find_window(const AppConfig& config, std::string_view label);

}  // namespace korvi::config
