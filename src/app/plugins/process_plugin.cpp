#include <climits>

#include "app/plugins/plugins.hpp"
#include "app/shell/answers.hpp"
#include "app/startup.hpp"

namespace korvi::app {

namespace {

void handle(const PluginCall& call, commands::Reply reply) {
  if (call.command == "restart") {
    // Close as the close button would, so the page saves first; the program
    // starts again once the window is gone. The call gets no answer that
    // the page could see: the page itself goes away.
    reply(ok_answer(json::Value()));
    call.shell.request_close(true);
    return;
  }
  if (call.command == "exit") {
    std::uint64_t code = 0;
    const json::Value* c = call.args.find("code");
    if (c && !c->is_null() && (!read_u64(c, code) || code > 255)) {
      return reply(error_answer("exit expects {code} between 0 and 255"));
    }
    exit_process(static_cast<int>(code));
  }
  reply(error_answer(command_not_found(call.full_name)));
}

}  // namespace

Plugin process_plugin() { return Plugin{"process", &handle}; }

}  // namespace korvi::app
