#pragma once
// The program's entry: assembles the shell, its plugins, the command layer
// and the compiled-in configuration, opens the window "main" and runs the
// event loop until the window closes.
#include <optional>
#include <string>

#include "app/launch_options.hpp"
#include "base/embedded_files.hpp"
#include "config/app_config.hpp"

namespace korvi::app {

// Services on 127.0.0.1 that stand in for the build's, with the certificate
// they present. Only the tests' program passes them; the program never does.
struct LocalServices {
  config::UpdaterSettings updater;  // its ca_file is the certificate
  std::string support_base_url;     // empty: the build's (none in a test build)
  std::string certificate_file;     // trusted by the web view for 127.0.0.1
};

// Returns only by ending the process: status 0 when the window closes, 101
// when start-up fails.
[[noreturn]] void run(const LaunchOptions& options, const embedded::EmbeddedFiles& page,
                      const std::optional<LocalServices>& local = std::nullopt);

}  // namespace korvi::app
