#pragma once
// A plugin's commands as rows, read by the same argument kinds as the
// program's own commands (commands/argument_kinds.hpp), so that a plugin's
// argument errors read like every other command's:
//
//   plugin_row("unlisten", unlisten, StringArg{"event"}, UnsignedArg{"eventId"})
//
// reads `event`, then `eventId`, stops at the first fault, and only then
// calls unlisten(call, reply, event, eventId), which answers through `reply`.
// A row starts with the command's signature, as the program's own rows do,
// so the page's contract lists the plugins' commands from the same rows.
#include <functional>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "app/shell/services.hpp"
#include "commands/answer.hpp"
#include "commands/argument_kinds.hpp"
#include "commands/command_row.hpp"

namespace korvi::app {

struct PluginRow : commands::CommandSignature {
  std::function<void(const PluginCall&, commands::Reply)> run;
};

template <class Op, class... Kinds>
PluginRow plugin_row(std::string_view name, Op op, Kinds... kinds) {
  return PluginRow{
      {name, {commands::spec_of(kinds)...}},
      [op = std::move(op), kinds...](const PluginCall& call, commands::Reply reply) {
        commands::ReadArguments<Kinds...> read(commands::CallArguments(call.command, call.args),
                                               kinds...);
        if (read.error) return reply(commands::answer_error(*read.error));
        std::apply([&](auto&... values) { op(call, std::move(reply), std::move(*values)...); },
                   read.values);
      }};
}

// The plugin `name` made of its rows: a call runs the row of its command, and
// any other name answers "Command {} not found" with the full name.
Plugin plugin_of_rows(std::string name, std::vector<PluginRow> rows);

}  // namespace korvi::app
