#pragma once
// The permission list of the shell's plugin commands ("plugin:NAME|COMMAND"),
// in resolved form: which commands the page may call, from which windows and
// origins, and with which file-system scopes. The program's own commands are
// not governed by it.
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.hpp"

namespace korvi::config {

// Where a call comes from: the program's own page, or any other address.
enum class CallerContext { Local, Remote };

// One file-system scope: path patterns such as "$HOME/**".
struct FsScope {
  std::vector<std::string> allow;
  std::vector<std::string> deny;
};

// One grant of a command.
struct CommandGrant {
  CallerContext context = CallerContext::Local;
  std::vector<std::string> windows;  // label patterns; "*" matches every label
  std::optional<int> scope;          // number in PermissionList::scopes
};

struct PermissionList {
  std::map<std::string, std::vector<CommandGrant>, std::less<>> allowed;
  std::map<std::string, std::vector<CommandGrant>, std::less<>> denied;
  std::map<int, FsScope> scopes;
};

// The list the program carries: the core's default sets, the default sets of
// dialog, process and updater, and eleven scoped fs permissions.
PermissionList build_permission_list();

// The scopes a granted call receives (empty for commands without a scope).
struct Grant {
  std::vector<const FsScope*> scopes;
};

// Checks a plugin command's full name for a window label and caller context.
// Refused: "Command {} not allowed by ACL".
Result<Grant> check_plugin_command(const PermissionList& list, std::string_view full_name,
                                   std::string_view window_label, CallerContext context);

// Label patterns: "*" matches any run of characters, everything else itself.
bool label_pattern_matches(std::string_view pattern, std::string_view label);

}  // namespace korvi::config
