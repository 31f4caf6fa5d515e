#pragma once
// The program's entry: assembles the shell, its plugins, the command layer
// and the compiled-in configuration, opens the window "main" and runs the
// event loop until the window closes.
#include "app/launch_options.hpp"
#include "base/embedded_files.hpp"

namespace korvi::app {

// Returns only by ending the process: status 0 when the window closes, 101
// when start-up fails.
[[noreturn]] void run(const LaunchOptions& options, const embedded::EmbeddedFiles& page);

}  // namespace korvi::app
