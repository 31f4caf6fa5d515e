/*
 * Turns rows into a plugin whose handler runs the first row bearing the called name.
 */
#include "app/plugins/plugin_rows.hpp"

#include <memory>

namespace korvi::app {

Plugin plugin_of_rows(std::string name, std::vector<PluginRow> rows) {
  // Copied before the rows are moved away; the shared table then lets copies of the handler use
  // one set of rows.
  std::vector<commands::CommandSignature> signatures(rows.begin(), rows.end());
  auto table = std::make_shared<const std::vector<PluginRow>>(std::move(rows));
  auto handle = [table](const PluginCall& call, commands::Reply reply) {
    for (const PluginRow& row : *table) {
      if (row.name == call.command) return row.run(call, std::move(reply));
    }
    reply(commands::answer_error(commands::command_not_found_message(call.full_name)));
  };
  return Plugin{std::move(name), std::move(handle), std::move(signatures)};
}

}  // namespace korvi::app
