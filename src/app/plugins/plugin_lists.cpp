/*
 * Builds the two plugin lists from scratch on each call, running the factories in the order their
 * plugins are to appear.
 */
#include "app/plugins/plugins.hpp"

namespace korvi::app {

std::vector<Plugin> registered_plugins() {
  std::vector<Plugin> plugins;
  plugins.push_back(dialog_plugin());
  plugins.push_back(fs_plugin());
  plugins.push_back(updater_plugin());
  plugins.push_back(process_plugin());
  return plugins;
}

std::vector<Plugin> core_plugins() {
  std::vector<Plugin> plugins;
  plugins.push_back(event_plugin());
  plugins.push_back(app_plugin());
  return plugins;
}

}  // namespace korvi::app
