#pragma once
// What the shell offers its plugins, and the shape of a plugin. Plugins see
// the shell only through ShellServices, so they can be driven in tests
// without a window.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "commands/command_row.hpp"
#include "commands/dispatch.hpp"
#include "config/app_config.hpp"
#include "config/permission_list.hpp"

typedef struct _GtkWindow GtkWindow;

namespace korvi::app {

class EventListeners;

class ShellServices {
 public:
  virtual ~ShellServices() = default;
  virtual const config::AppContext& context() const = 0;
  // The window that dialogs belong to; nullptr while there is none.
  virtual GtkWindow* parent_window() = 0;
  virtual EventListeners& listeners() = 0;
  // Delivers an event to the page's listeners; from the main thread.
  virtual void emit(const std::string& event, const std::string& payload_json) = 0;
  // Delivers one message to a channel that the page handed to a plugin
  // command (the number of one of its callbacks); from the main thread.
  virtual void send_to_channel(std::uint64_t channel, const std::string& payload_json) = 0;
  // The program's own file as it was found at start: an update replaces
  // what lies there, and a restart starts it again.
  virtual const std::filesystem::path& executable() const = 0;
  // Closes the window as the close button would (the page saves first), and
  // then, when `restart` is set, starts the program again.
  virtual void request_close(bool restart) = 0;
};

// Sends to a page's channel from any thread: the message reaches the page on
// the main thread in the order sent, and before an answer posted after it.
using ChannelSink = std::function<void(std::uint64_t channel, const std::string& payload_json)>;

// One plugin command call that the permission list has let through.
struct PluginCall {
  std::string_view full_name;  // "plugin:NAME|COMMAND"
  std::string_view command;    // "COMMAND"
  const json::Value& args;
  std::string_view window_label;
  const config::Grant& grant;
  ShellServices& shell;
  ChannelSink to_channel;
};

// Answers through `reply` exactly once, now or later on the main thread.
using PluginHandler = std::function<void(const PluginCall&, commands::Reply)>;

struct Plugin {
  std::string name;
  PluginHandler handle;
  // The commands as the page's contract lists them (plugin_of_rows fills it
  // from the rows that `handle` runs).
  std::vector<commands::CommandSignature> commands = {};
};

}  // namespace korvi::app
