#include "app/plugins/plugins.hpp"
#include "app/shell/answers.hpp"

namespace korvi::app {

namespace {

// Registered so that the page's calls are checked and answered; the update
// download and signature check come with a later version.
void handle(const PluginCall& call, commands::Reply reply) {
  if (call.command == "check" || call.command == "download" ||
      call.command == "download_and_install" || call.command == "install") {
    return reply(error_answer("The updater is not built into this version of Korvi"));
  }
  reply(error_answer(command_not_found(call.full_name)));
}

}  // namespace

Plugin updater_plugin() { return Plugin{"updater", &handle}; }

}  // namespace korvi::app
