/*
 * Sends each call either to the invoke handler or to one plugin, depending on the name's prefix.
 * Program commands need a local caller, while plugin commands need a grant from the permission
 * list. Every refusal goes out through the same reply that a handler would otherwise receive, and
 * each path hands it on once.
 */
#include "app/shell/command_router.hpp"

#include <utility>

#include "commands/answer.hpp"

namespace korvi::app {

namespace {
constexpr std::string_view kPluginPrefix = "plugin:";
}

void CommandRouter::add_plugin(Plugin plugin) { plugins_.push_back(std::move(plugin)); }

std::string remote_caller_refused(std::string_view name) {
  return "Command " + std::string(name) + " not allowed from this page";
}

void CommandRouter::route(std::string_view name, const json::Value& args,
                          std::string_view window_label, config::CallerContext context,
                          ShellServices& shell, commands::Reply reply, commands::EventSink events,
                          ChannelSink channels) const {
  // substr stops at the end of a shorter name, so such a name simply counts as a program command.
  if (name.substr(0, kPluginPrefix.size()) != kPluginPrefix) {
    // The program's own commands: always accepted from its own page, and
    // from nowhere else.
    if (context != config::CallerContext::Local)
      return reply(commands::answer_error(remote_caller_refused(name)));
    if (!invoke_) return reply(commands::answer_error(commands::command_not_found_message(name)));
    invoke_(name, args, std::move(reply), std::move(events));
    return;
  }
  // Checked before the plugin is looked up, so a refused call gets the refusal text whether or not
  // that plugin exists.
  auto grant =
      config::check_plugin_command(shell.context().permissions, name, window_label, context);
  if (!grant.ok()) return reply(commands::answer_error(grant.error()));

  std::string_view rest = name.substr(kPluginPrefix.size());
  std::size_t bar = rest.find('|');
  if (bar == std::string_view::npos)
    return reply(commands::answer_error(commands::command_not_found_message(name)));
  // "plugin:updater|check" gives the plugin "updater" and the command "check".
  std::string_view plugin_name = rest.substr(0, bar);
  for (const auto& p : plugins_) {
    if (p.name != plugin_name) continue;
    // Calling an empty std::function throws, so plugins get a sink that drops messages instead.
    if (!channels) channels = [](std::uint64_t, const std::string&) {};
    PluginCall call{name,  rest.substr(bar + 1), args, window_label, grant.value(),
                    shell, std::move(channels)};
    // The call object ends with this block; a plugin that answers later must copy what it needs
    // first.
    p.handle(call, std::move(reply));
    return;
  }
  reply(commands::answer_error(commands::command_not_found_message(name)));
}

}  // namespace korvi::app
