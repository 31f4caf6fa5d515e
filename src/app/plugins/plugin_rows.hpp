#pragma once
// A plugin's commands as rows, read by the same argument kinds as the
// program's own commands (commands/argument_kinds.hpp), so that a plugin's
// argument errors read like every other command's:
//
//   plugin_row("unlisten", unlisten, StringArg{"event"}, UnsignedArg{"eventId"})
//
// reads `event`, then `eventId`, stops at the first fault, and only then
// calls unlisten(call, reply, event, eventId), which answers through `reply`.
#include <functional>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "app/shell/services.hpp"
#include "commands/answer.hpp"
#include "commands/argument_kinds.hpp"

namespace korvi::app {

struct PluginRow {
  std::string_view name;
  std::vector<commands::ArgSpec> args;
  std::function<void(const PluginCall&, commands::Reply)> run;
};

template <class Op, class... Kinds>
PluginRow plugin_row(std::string_view name, Op op, Kinds... kinds) {
  return PluginRow{
      name,
      {commands::spec_of(kinds)...},
      [op = std::move(op), kinds...](const PluginCall& call, commands::Reply reply) {
        commands::ReadArguments<Kinds...> read(commands::CallArguments(call.command, call.args),
                                               kinds...);
        if (read.error) return reply(commands::answer_error(*read.error));
        std::apply([&](auto&... values) { op(call, std::move(reply), std::move(*values)...); },
                   read.values);
      }};
}

// Runs the row named `call.command`; any other name answers "Command {} not
// found" with the full name.
void run_plugin_row(const std::vector<PluginRow>& rows, const PluginCall& call,
                    commands::Reply reply);

}  // namespace korvi::app
