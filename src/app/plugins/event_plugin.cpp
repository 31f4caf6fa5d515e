/*
 * Lets the page add and remove event listeners and send events, through the shell's listener table
 * and its emit. listen answers with an id, which the page hands back as eventId to unlisten. emit
 * and emit_to share one function and read the same two arguments.
 */
#include "app/plugins/plugin_rows.hpp"
#include "app/plugins/plugins.hpp"
#include "app/shell/event_listeners.hpp"
#include "base/json_text.hpp"
#include "commands/answer.hpp"

namespace korvi::app {

namespace {

using commands::OptionalJsonArg;
using commands::Reply;
using commands::StringArg;
using commands::UnsignedArg;
using Payload = const std::optional<std::reference_wrapper<const json::Value>>&;

void listen(const PluginCall& call, Reply reply, const std::string& event, std::uint64_t handler) {
  auto id = call.shell.listeners().listen(event, handler);
  if (!id.ok()) return reply(commands::answer_error(id.error()));
  reply(commands::answer_value(json::Value(id.value())));
}

void unlisten(const PluginCall& call, Reply reply, const std::string& event, std::uint64_t id) {
  call.shell.listeners().unlisten(event, id);
  reply(commands::answer_value(json::Value()));
}

void emit(const PluginCall& call, Reply reply, const std::string& event, Payload payload) {
  // Checked before the shell sees the event, so a bad name is answered as an error and nothing is
  // sent.
  if (!is_valid_event_name(event)) {
    return reply(commands::answer_error("emit expects {event, payload} with a valid event name"));
  }
  // The shell takes the payload as JSON text; an absent one is sent as null.
  call.shell.emit(event, payload ? json::json_to_compact_string(payload->get()) : "null");
  reply(commands::answer_value(json::Value()));
}

std::vector<PluginRow> rows() {
  return {
      plugin_row("listen", listen, StringArg{"event"}, UnsignedArg{"handler"}),
      plugin_row("unlisten", unlisten, StringArg{"event"}, UnsignedArg{"eventId"}),
      plugin_row("emit", emit, StringArg{"event"}, OptionalJsonArg{"payload"}),
      plugin_row("emit_to", emit, StringArg{"event"}, OptionalJsonArg{"payload"}),
  };
}

}  // namespace

Plugin event_plugin() { return plugin_of_rows("event", rows()); }

}  // namespace korvi::app
