#pragma once
// The options of the dialog plugin's open and save, their argument
// `options`: {title, filters: [{name, extensions}], multiple, directory,
// defaultPath}; null stands for every default.
#include <string>
#include <vector>

#include "base/json_value.hpp"
#include "base/result.hpp"

namespace korvi::app {

struct DialogFilter {
  std::string name;
  std::vector<std::string> extensions;  // without the dot, e.g. "png"
};

struct DialogOptions {
  std::string title;
  std::vector<DialogFilter> filters;
  bool multiple = false;
  bool directory = false;
  std::string default_path;
};

Result<DialogOptions> dialog_options_from_value(const json::Value& options);

// Glob patterns for one filter: each extension in lower and upper case (the
// file chooser's patterns are case-sensitive), "*" for "*".
std::vector<std::string> filter_patterns(const DialogFilter& filter);

}  // namespace korvi::app
