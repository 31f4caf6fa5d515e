#include <climits>

#include "app/plugins/plugin_rows.hpp"
#include "app/plugins/plugins.hpp"
#include "app/startup.hpp"

namespace korvi::app {

namespace {

using commands::OptionalUnsignedArg;
using commands::Reply;

void restart(const PluginCall& call, Reply reply) {
  // Close as the close button would, so the page saves first; the program
  // starts again once the window is gone. The call gets no answer that
  // the page could see: the page itself goes away.
  reply(commands::answer_value(json::Value()));
  call.shell.request_close(true);
}

void exit_with(const PluginCall&, Reply reply, const std::optional<std::uint64_t>& code) {
  if (code && *code > 255)
    return reply(commands::answer_error("exit expects {code} between 0 and 255"));
  exit_process(static_cast<int>(code.value_or(0)));
}

std::vector<PluginRow> rows() {
  return {
      plugin_row("restart", restart),
      plugin_row("exit", exit_with, OptionalUnsignedArg{"code"}),
  };
}

}  // namespace

Plugin process_plugin() { return plugin_of_rows("process", rows()); }

}  // namespace korvi::app
