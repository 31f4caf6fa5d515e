/*
 * Builds the table of plugin commands the page may call and answers whether one call is permitted.
 * The builder turns the static tables below into grants keyed by full command name; the fs grants
 * also carry a scope number. The check looks a name up, keeps the grants that fit the calling
 * window and context, and hands back pointers to their scopes.
 */
#include "config/permission_list.hpp"

#include <initializer_list>

#include "base/text_concat.hpp"

namespace korvi::config {

namespace {

// Has to reach the highest number in kFsPermissions, since the builder creates scopes 1 to this
// count and grants refer to them by number.
constexpr int kFsScopeCount = 11;

// The commands that the granted permission sets allow, plugin by plugin.
struct PluginCommands {
  std::string_view plugin;
  std::initializer_list<std::string_view> commands;
};

// Default sets of the core modules and of dialog, process and updater.
const PluginCommands kUnscoped[] = {
    {"app",
     {"bundle_type", "identifier", "name", "register_listener", "remove_listener", "version",
      "shell_version"}},
    {"dialog", {"ask", "confirm", "message", "open", "save"}},
    {"event", {"emit", "emit_to", "listen", "unlisten"}},
    {"image", {"from_bytes", "from_path", "new", "rgba", "size"}},
    {"menu",
     {"append",
      "create_default",
      "get",
      "insert",
      "is_checked",
      "is_enabled",
      "items",
      "new",
      "popup",
      "prepend",
      "remove",
      "remove_at",
      "set_accelerator",
      "set_as_app_menu",
      "set_as_help_menu_for_nsapp",
      "set_as_window_menu",
      "set_as_windows_menu_for_nsapp",
      "set_checked",
      "set_enabled",
      "set_icon",
      "set_text",
      "text"}},
    {"path",
     {"basename", "dirname", "extname", "is_absolute", "join", "normalize", "resolve",
      "resolve_directory"}},
    {"process", {"exit", "restart"}},
    {"resources", {"close"}},
    {"tray",
     {"get_by_id", "new", "remove_by_id", "set_icon", "set_icon_as_template", "set_menu",
      "set_show_menu_on_left_click", "set_temp_dir_path", "set_title", "set_tooltip",
      "set_visible"}},
    {"updater", {"check", "download", "download_and_install", "install"}},
    {"webview",
     {"get_all_webviews", "internal_toggle_devtools", "webview_position", "webview_size"}},
    {"window",
     {"available_monitors",
      "current_monitor",
      "cursor_position",
      "get_all_windows",
      "inner_position",
      "inner_size",
      "internal_toggle_maximize",
      "is_always_on_top",
      "is_closable",
      "is_decorated",
      "is_enabled",
      "is_focused",
      "is_fullscreen",
      "is_maximizable",
      "is_maximized",
      "is_minimizable",
      "is_minimized",
      "is_resizable",
      "is_visible",
      "monitor_from_point",
      "outer_position",
      "outer_size",
      "primary_monitor",
      "scale_factor",
      "theme",
      "title"}},
};

// The eleven fs permissions in their order; the number is the scope's.
struct FsPermission {
  int scope;
  std::initializer_list<std::string_view> commands;
};

const FsPermission kFsPermissions[] = {
    {1, {"read_file"}},      {2, {"write_file", "open", "write"}},
    {3, {"read_text_file"}}, {4, {"write_text_file"}},
    {5, {"mkdir"}},          {6, {"read_dir"}},
    {7, {"remove"}},         {8, {"rename"}},
    {9, {"copy_file"}},      {10, {"exists"}},
    {11, {"stat"}},
};

// Builds the key of the allowed map, for example "plugin:fs|read_file"; check_plugin_command finds
// a command only under exactly this spelling.
std::string full_name(std::string_view plugin, std::string_view command) {
  return concat("plugin:", plugin, "|", command);
}

}  // namespace

PermissionList build_permission_list() {
  PermissionList list;
  for (const auto& p : kUnscoped) {
    for (auto c : p.commands) {
      // The empty last field leaves the scope unset, so a granted call receives no scopes.
      list.allowed[full_name(p.plugin, c)].push_back(CommandGrant{CallerContext::Local, {"*"}, {}});
    }
  }
  for (const auto& p : kFsPermissions) {
    for (auto c : p.commands) {
      // Commands of one permission share its number: "write_file", "open" and "write" all refer to
      // scope 2.
      list.allowed[full_name("fs", c)].push_back(
          CommandGrant{CallerContext::Local, {"*"}, p.scope});
    }
  }
  for (int n = 1; n <= kFsScopeCount; ++n) {
    // Each number gets its own copy of the same three allow patterns and an empty deny list.
    list.scopes[n] = FsScope{{"$HOME/**", "$DOCUMENT/**", "$DESKTOP/**"}, {}};
  }
  return list;
}

bool label_pattern_matches(std::string_view pattern, std::string_view label) {
  // Classic glob with '*' only; iterative with one backtrack point.
  std::size_t p = 0, l = 0, star = std::string_view::npos, mark = 0;
  while (l < label.size()) {
    if (p < pattern.size() && pattern[p] == '*') {
      // Remembers the star and first lets it match nothing; mark is where the label text it covers
      // would end.
      star = p++;
      mark = l;
    } else if (p < pattern.size() && pattern[p] == label[l]) {
      ++p;
      ++l;
    } else if (star != std::string_view::npos) {
      // On a mismatch the latest star takes one more character and matching resumes after it. For
      // "ma*n" and "main" the star first covers nothing, "n" fails against "i", the star takes
      // "i", and "n" then fits.
      p = star + 1;
      l = ++mark;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  // Once the label is used up only stars may remain, so "*" matches an empty label too, while an
  // empty pattern matches nothing else.
  return p == pattern.size();
}

namespace {

// The context must be equal, as a Local grant does not extend to Remote. A grant with an empty
// window list applies nowhere.
bool grant_applies(const CommandGrant& g, std::string_view label, CallerContext context) {
  if (g.context != context) return false;
  for (const auto& w : g.windows) {
    if (label_pattern_matches(w, label)) return true;
  }
  return false;
}

}  // namespace

// The returned scopes point into `list`, which must therefore outlive the grant. With the list
// built above every Remote call is refused, because all its grants are Local.
Result<Grant> check_plugin_command(const PermissionList& list, std::string_view name,
                                   std::string_view window_label, CallerContext context) {
  auto refused = [&] { return fail("Command " + std::string(name) + " not allowed by ACL"); };
  // Denials come first, so one that applies outweighs any number of allowing grants.
  if (auto d = list.denied.find(name); d != list.denied.end()) {
    for (const auto& g : d->second) {
      if (grant_applies(g, window_label, context)) return refused();
    }
  }
  auto a = list.allowed.find(name);
  if (a == list.allowed.end()) return refused();
  // Scopes of all applicable grants are collected instead of stopping at the first, since a
  // command may be granted more than once with different scopes.
  Grant grant;
  bool kept = false;
  for (const auto& g : a->second) {
    if (!grant_applies(g, window_label, context)) continue;
    kept = true;
    if (g.scope) {
      auto s = list.scopes.find(*g.scope);
      // A number without an entry adds nothing but keeps the grant; scope_allows answers false for
      // an empty scope list.
      if (s != list.scopes.end()) grant.scopes.push_back(&s->second);
    }
  }
  if (!kept) return refused();
  return grant;
}

}  // namespace korvi::config
