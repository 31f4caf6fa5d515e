#pragma once
// The program's entry: assembles the shell, its plugins, the command layer
// and the compiled-in configuration, opens the window "main" and runs the
// event loop until the window closes.
#include <optional>

#include "app/launch_options.hpp"
#include "base/embedded_files.hpp"
#include "config/app_config.hpp"

namespace korvi::app {

// Returns only by ending the process: status 0 when the window closes, 101
// when start-up fails. `updater`, when given, stands in for the build's
// update service; only the tests' program passes one, the program never.
[[noreturn]] void run(const LaunchOptions& options, const embedded::EmbeddedFiles& page,
                      const std::optional<config::UpdaterSettings>& updater = std::nullopt);

}  // namespace korvi::app
