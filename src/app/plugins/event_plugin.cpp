#include <cmath>

#include "app/plugins/plugins.hpp"
#include "app/shell/answers.hpp"
#include "app/shell/event_listeners.hpp"
#include "base/json_text.hpp"

namespace korvi::app {

bool read_u64(const json::Value* v, std::uint64_t& out) {
  if (!v) return false;
  if (v->is_u64()) {
    out = v->as_u64();
    return true;
  }
  if (v->is_float()) {
    double d = v->as_float();
    if (d >= 0 && d < 9007199254740992.0 && std::floor(d) == d) {
      out = static_cast<std::uint64_t>(d);
      return true;
    }
  }
  return false;
}

namespace {

void handle(const PluginCall& call, commands::Reply reply) {
  const json::Value& args = call.args;
  if (call.command == "listen") {
    const std::string* event = args.find_string("event");
    std::uint64_t handler = 0;
    if (!event || !read_u64(args.find("handler"), handler)) {
      return reply(error_answer("listen expects {event, handler}"));
    }
    auto id = call.shell.listeners().listen(*event, handler);
    if (!id.ok()) return reply(error_answer(id.error()));
    return reply(ok_answer(json::Value(id.value())));
  }
  if (call.command == "unlisten") {
    const std::string* event = args.find_string("event");
    std::uint64_t id = 0;
    if (!event || !read_u64(args.find("eventId"), id)) {
      return reply(error_answer("unlisten expects {event, eventId}"));
    }
    call.shell.listeners().unlisten(*event, id);
    return reply(ok_answer(json::Value()));
  }
  if (call.command == "emit" || call.command == "emit_to") {
    const std::string* event = args.find_string("event");
    if (!event || !is_valid_event_name(*event)) {
      return reply(error_answer("emit expects {event, payload} with a valid event name"));
    }
    const json::Value* payload = args.find("payload");
    call.shell.emit(*event, payload ? json::json_to_compact_string(*payload) : "null");
    return reply(ok_answer(json::Value()));
  }
  reply(error_answer(command_not_found(call.full_name)));
}

}  // namespace

Plugin event_plugin() { return Plugin{"event", &handle}; }

}  // namespace korvi::app
