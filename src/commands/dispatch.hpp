#pragma once
// The one entry to every command of the program, whoever calls it: the
// window's bridge, the tests and the korvi-invoke tool. It knows nothing of
// the window or the web view.
#include <functional>
#include <string>
#include <string_view>

#include "model/json_value.hpp"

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

// Runs the command `name` with its argument object `args`.
void invoke(std::string_view name, const json::Value& args, Reply reply, EventSink events);

}  // namespace korvi::commands
