/*
 * Fills the context the program starts from: identity, the main window, security headers, updater
 * settings, icon, permissions and assets. Build settings and the other config builders supply the
 * parts, and a version that does not parse fails the whole result.
 */
#include "config/app_config.hpp"
#include "config/build_settings.hpp"
#include "config/content_policy.hpp"
#include "config/window_icon.hpp"

namespace korvi::config {

// The first window with the label wins. The pointer leads into config.windows, so it must not be
// used after that vector changes or goes away.
const WindowConfig* find_window(const AppConfig& config, std::string_view label) {
  for (const auto& w : config.windows) {
    if (w.label == label) return &w;
  }
  return nullptr;
}

Result<AppContext> generate_app_context(const embedded::EmbeddedFiles& assets) {
  AppContext ctx;
  AppConfig& c = ctx.config;
  c.product_name = "Korvi";
  c.version = KORVI_VERSION;
  c.identifier = KORVI_APP_ID;

  WindowConfig w;
  w.label = "main";
  w.url = "index.html";
  w.title = "Korvi";
  w.width = 1280;
  w.height = 800;
  w.min_width = 900;
  w.min_height = 600;
  w.devtools = false;
  w.zoom_hotkeys_enabled = false;
  c.windows.push_back(w);

  c.security.content_security_policy = page_content_security_policy();
  c.support_base_url = std::string(support_base_url());
  c.security.extra_headers = {{"X-Content-Type-Options", "nosniff"}};

  c.bundle_icons = {"icons/icon.icns", "icons/icon.ico",    "icons/icon.png",
                    "icons/32x32.png", "icons/128x128.png", "icons/128x128@2x.png"};

  // Without an update service the list stays empty and the updater answers
  // every check with "no update" without going to the network.
  if (!update_service_base().empty()) {
    // The service base ends without a slash, because the template brings its own.
    c.updater.endpoints = {std::string(update_service_base()) + std::string(kUpdatePathTemplate)};
  }
  c.updater.pubkey = std::string(update_public_key());
  // The updater plugin's JSON repeats what c.updater holds, so both must be filled from the same
  // values. Without endpoints it still carries an empty array.
  json::Value updater;
  json::Array endpoints;
  for (const auto& e : c.updater.endpoints) endpoints.emplace_back(e);
  updater["endpoints"] = json::Value(std::move(endpoints));
  updater["pubkey"] = c.updater.pubkey;
  c.plugins["updater"] = std::move(updater);

  auto version = parse_semantic_version(c.version);
  if (!version.ok()) return version.take_error();
  ctx.package.name = "Korvi";
  ctx.package.version = version.value();
  ctx.package.authors = std::string(kMakerName);
  ctx.package.description = "Open source book formatting & publishing tool";
  ctx.package.package_name = "korvi";

  ctx.window_icon = make_window_icon();
  ctx.permissions = build_permission_list();
  ctx.assets = assets;
  return ctx;
}

}  // namespace korvi::config
