#pragma once
// What the command line may change: only whether a WebDriver session may
// control the window. Everything else is compiled in.
namespace korvi::app {

struct LaunchOptions {
  // Set by "--automation", which the end-to-end tests pass to the program
  // through WebKitWebDriver. Without it the web view refuses automation.
  bool automation = false;
};

LaunchOptions parse_launch_options(int argc, char** argv);

}  // namespace korvi::app
