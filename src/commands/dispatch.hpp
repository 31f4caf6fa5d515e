#pragma once
// The one entry to every command of the program, whoever calls it: the
// window's bridge, the tests and the korvi-invoke tool. It knows nothing of
// the window or the web view.
#include <functional>
#include <string>
#include <string_view>

#include "base/json_value.hpp"

namespace korvi::commands {

// A command's answer. `json` is compact JSON: the result (null for none) when
// `ok`, else the error text as one JSON string.
struct Answer {
  bool ok = false;
  std::string json;
};

// Called exactly once per invocation, on the caller's thread for main-thread
// commands and on a task thread for background commands.
using Reply = std::function<void(Answer)>;

// Where a command sends app-wide events (such as "ai-progress"); may be called
// from any thread, always before that command's reply.
using EventSink = std::function<void(const std::string& event, const std::string& payload_json)>;

// Runs the command `name` with its argument object `args`. Every call is
// answered exactly once through `reply`: main-thread commands before this
// returns, background commands later from their task (its events first). A
// name that is no command is answered "Command {name} not found".
void invoke(std::string_view name, const json::Value& args, Reply reply, EventSink events);

// The same, for a call that carries raw bytes instead of a JSON object (the
// page never sends one): a command that reads any argument answers that it
// expected a value.
void invoke_with_bytes_payload(std::string_view name, Reply reply, EventSink events);

// For a bridge that answers unknown names itself: runs the command and gives
// true when `name` is a command (it then answers through `reply` as above),
// or false without answering.
bool invoke_handler(std::string_view name, const json::Value& args, Reply reply, EventSink events);

// "Command {name} not found", the name exactly as sent.
std::string command_not_found_message(std::string_view name);

}  // namespace korvi::commands
