/*
 * Looks through the arguments after the program name for exactly "--automation" and passes over
 * all others.
 */
#include "app/launch_options.hpp"

#include <string_view>

namespace korvi::app {

LaunchOptions parse_launch_options(int argc, char** argv) {
  LaunchOptions options;
  for (int i = 1; i < argc; ++i) {
    if (std::string_view(argv[i]) == "--automation") options.automation = true;
  }
  return options;
}

}  // namespace korvi::app
