#include "app/plugins/plugin_rows.hpp"

namespace korvi::app {

void run_plugin_row(const std::vector<PluginRow>& rows, const PluginCall& call,
                    commands::Reply reply) {
  for (const PluginRow& row : rows) {
    if (row.name == call.command) return row.run(call, std::move(reply));
  }
  reply(commands::answer_error(commands::command_not_found_message(call.full_name)));
}

}  // namespace korvi::app
