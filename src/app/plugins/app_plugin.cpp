#include "app/plugins/plugins.hpp"
#include "app/shell/answers.hpp"

namespace korvi::app {

namespace {

void handle(const PluginCall& call, commands::Reply reply) {
  const config::AppConfig& c = call.shell.context().config;
  if (call.command == "name") return reply(ok_answer(json::Value(c.product_name)));
  if (call.command == "version") return reply(ok_answer(json::Value(c.version)));
  if (call.command == "identifier") return reply(ok_answer(json::Value(c.identifier)));
  reply(error_answer(command_not_found(call.full_name)));
}

}  // namespace

Plugin app_plugin() { return Plugin{"app", &handle}; }

}  // namespace korvi::app
