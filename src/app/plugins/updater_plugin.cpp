#include "app/plugins/plugins.hpp"
#include "app/shell/answers.hpp"

namespace korvi::app {

namespace {

void handle(const PluginCall& call, commands::Reply reply) {
  const config::UpdaterSettings& settings = call.shell.context().config.updater;
  if (call.command == "check") {
    // A build without an update service has nothing to ask: "no update",
    // and no connection is made.
    if (settings.endpoints.empty()) return reply(ok_answer(json::Value()));
    return reply(error_answer("The updater is not built into this version of Korvi"));
  }
  if (call.command == "download" || call.command == "download_and_install" ||
      call.command == "install") {
    // Only an update that a check has offered can be installed, and without
    // an update service no check offers one.
    if (settings.endpoints.empty()) return reply(error_answer("No update has been offered"));
    return reply(error_answer("The updater is not built into this version of Korvi"));
  }
  reply(error_answer(command_not_found(call.full_name)));
}

}  // namespace

Plugin updater_plugin() { return Plugin{"updater", &handle}; }

}  // namespace korvi::app
