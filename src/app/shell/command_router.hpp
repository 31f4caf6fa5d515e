#pragma once
// Where every call from the page goes: program commands to the command layer,
// plugin commands ("plugin:NAME|COMMAND") through the permission list to
// their plugin. It knows nothing of GTK or WebKit.
#include <string>
#include <string_view>
#include <vector>

#include "app/shell/services.hpp"

namespace korvi::app {

using InvokeHandler = void (*)(std::string_view, const json::Value&, commands::Reply,
                               commands::EventSink);

class CommandRouter {
 public:
  CommandRouter() = default;
  void add_plugin(Plugin plugin);  // plugins keep the order they were added in
  void set_invoke_handler(InvokeHandler handler) { invoke_ = handler; }
  const std::vector<Plugin>& plugins() const { return plugins_; }

  // Answers through `reply` exactly once. `events` receives the events that a
  // program command sends, `channels` the messages a plugin command sends to
  // the channels the page handed it.
  void route(std::string_view name, const json::Value& args, std::string_view window_label,
             config::CallerContext context, ShellServices& shell, commands::Reply reply,
             commands::EventSink events, ChannelSink channels = {}) const;

 private:
  std::vector<Plugin> plugins_;
  InvokeHandler invoke_ = nullptr;
};

// The text that refuses every call from a page other than the program's own.
std::string remote_caller_refused(std::string_view name);

}  // namespace korvi::app
