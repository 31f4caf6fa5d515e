#pragma once
// What the command fuzz targets share: a throw-away folder per input, the
// rule that keeps every argument inside it, and the commands that may run.
//
// Nothing may reach outside the throw-away folder: an argument holding "/",
// "\" or a string beginning with ".." is not run (relative paths then stay
// inside), and the commands with effects beyond the disk are not run at all:
// the background AI commands (the network), the LLM settings (the key store)
// and show_in_folder (the desktop's file manager).
#include <stdlib.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "base/json_text.hpp"
#include "commands/command_table.hpp"
#include "commands/dispatch.hpp"

namespace korvi::fuzzing {

namespace fs = std::filesystem;

inline void check(bool condition) {
  if (!condition) std::abort();
}

inline bool stays_inside(std::string_view text) {
  return text.find('/') == std::string_view::npos && text.find('\\') == std::string_view::npos &&
         text.substr(0, 2) != "..";
}

// Every string and key of the value, at any depth, stays inside.
inline bool confined(const json::Value& value) {
  if (value.is_string()) return stays_inside(value.as_string());
  if (value.is_array()) {
    for (const auto& element : value.as_array()) {
      if (!confined(element)) return false;
    }
  }
  if (value.is_object()) {
    for (const auto& [key, member] : value.as_object()) {
      if (!stays_inside(key) || !confined(member)) return false;
    }
  }
  return true;
}

inline bool may_run(std::string_view name) {
  const commands::CommandRow* row = commands::find_command(name);
  if (row == nullptr) return true;  // answered "not found"
  if (row->runs != commands::Runs::Main) return false;
  return name != "show_in_folder" && name != "get_llm_config" && name != "save_llm_config" &&
         name != "is_llm_configured";
}

// A fresh folder per input, the current folder and HOME while it lives, and
// removed afterwards.
class ThrowAwayFolder {
 public:
  ThrowAwayFolder() : old_cwd_(fs::current_path()) {
    std::string pattern = (scratch_root() / "korvi-fuzz-XXXXXX").string();
    check(::mkdtemp(pattern.data()) != nullptr);
    path_ = pattern;
    check(::chdir(path_.c_str()) == 0);
    ::setenv("HOME", path_.c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (path_ / ".config").c_str(), 1);
    ::setenv("XDG_DATA_HOME", (path_ / ".local").c_str(), 1);
  }
  ~ThrowAwayFolder() {
    // Back to where the fuzzer started: it writes its corpus by relative paths.
    check(::chdir(old_cwd_.c_str()) == 0);
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  ThrowAwayFolder(const ThrowAwayFolder&) = delete;
  ThrowAwayFolder& operator=(const ThrowAwayFolder&) = delete;

 private:
  // Every save flushes its file to the disk; in memory that costs nothing,
  // and the fuzzer runs many times more inputs.
  static fs::path scratch_root() {
    std::error_code ec;
    if (fs::is_directory("/dev/shm", ec)) return "/dev/shm";
    return fs::temp_directory_path();
  }

  fs::path old_cwd_;
  fs::path path_;
};

// Runs one call when it may run and stays inside; checks that it is answered
// exactly once with valid JSON (an error as one JSON string) and hands the
// answer to `seen`.
template <class Seen>
void run_confined(std::string_view name, const json::Value& args, Seen&& seen) {
  if (!may_run(name) || !confined(args)) return;
  int answers = 0;
  commands::invoke(
      name, args,
      [&](commands::Answer answer) {
        ++answers;
        auto parsed = json::parse_json(answer.json);
        check(parsed.ok());
        if (!answer.ok) check(parsed->is_string());
        seen(answer, *parsed);
      },
      [](const std::string&, const std::string&) {});
  check(answers == 1);
}

}  // namespace korvi::fuzzing
