#pragma once
// The shell's plugins. The program registers dialog, fs, updater and process
// in this order; the shell adds its core plugins event and app itself.
#include <vector>

#include "app/shell/services.hpp"

namespace korvi::app {

Plugin dialog_plugin();   // native open and save dialogs
Plugin fs_plugin();       // file access within the permitted folders
Plugin updater_plugin();  // update check, signature check, download and install
Plugin process_plugin();  // restart and exit
Plugin event_plugin();    // listen, unlisten, emit
Plugin app_plugin();      // the application's name, version and identifier

// The plugins the program registers, in their order: dialog, fs, updater,
// process.
std::vector<Plugin> registered_plugins();
// The shell's core plugins, which it adds after the registered ones: event, app.
std::vector<Plugin> core_plugins();

}  // namespace korvi::app
