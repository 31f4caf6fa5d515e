/*
 * Answers with texts of the program's configuration, one row per text, none of which takes an
 * argument.
 */
#include "app/plugins/plugin_rows.hpp"
#include "app/plugins/plugins.hpp"

namespace korvi::app {

namespace {

// A row that answers one text of the program's configuration.
PluginRow config_text_row(std::string_view name, std::string config::AppConfig::*text) {
  // Only the member pointer is captured; the text itself is read through the shell's context when
  // the call comes.
  return plugin_row(name, [text](const PluginCall& call, commands::Reply reply) {
    reply(commands::answer_value(json::Value(call.shell.context().config.*text)));
  });
}

std::vector<PluginRow> rows() {
  return {
      config_text_row("name", &config::AppConfig::product_name),
      config_text_row("version", &config::AppConfig::version),
      config_text_row("identifier", &config::AppConfig::identifier),
  };
}

}  // namespace

Plugin app_plugin() { return plugin_of_rows("app", rows()); }

}  // namespace korvi::app
