#pragma once
// Helpers of the export tests: a fresh HOME per test, small project folders
// written from JSON text, and running the checking tools.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "base/json_value.hpp"
#include "support/json_values.hpp"
#include "support/temp_home.hpp"

namespace korvi::exporter::testing {

namespace fs = std::filesystem;

inline json::Value parse(std::string_view text) { return korvi::testing::value_of(text); }

inline void write_text(const fs::path& path, std::string_view text) {
  korvi::testing::write_file(path, text);
}

inline std::string read_text(const fs::path& path) { return korvi::testing::read_file(path); }

// Output and exit status of a shell command.
struct CommandOutput {
  int status = -1;
  std::string output;
};

inline CommandOutput run_command(const std::string& command) {
  CommandOutput result;
  FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
  if (!pipe) return result;
  char buf[4096];
  std::size_t n = 0;
  while ((n = std::fread(buf, 1, sizeof buf, pipe)) > 0) result.output.append(buf, n);
  const int status = ::pclose(pipe);
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

inline std::string shell_quoted(const std::string& p) { return "'" + p + "'"; }

// Every test gets its own HOME (and so its own font cache) in a fresh folder,
// which also holds the test's projects.
class ExportTest : public korvi::testing::TempHome {
 protected:
  // A project folder with `manifest` as korvi.json; `sections` maps
  // "folder/name" (without .json) to the document text.
  fs::path make_project(
      std::string_view name, std::string_view manifest,
      std::initializer_list<std::pair<std::string_view, std::string_view>> sections = {}) {
    const fs::path dir = root_ / name;
    write_text(dir / "korvi.json", manifest);
    for (const auto& [file, doc] : sections) write_text(dir / (std::string(file) + ".json"), doc);
    return dir;
  }

  const fs::path root_ = home();
  korvi::testing::ScopedEnv no_cache_home_{"XDG_CACHE_HOME", std::nullopt};
};

// A manifest text with the given title, author, spine entries (JSON array
// text) and extra members (", \"key\": value" pieces).
inline std::string manifest_json(std::string_view title, std::string_view author,
                                 std::string_view spine, std::string_view extra = "") {
  return std::string("{\"version\":\"1\",\"title\":") + "\"" + std::string(title) +
         "\",\"author\":{\"name\":\"" + std::string(author) +
         "\",\"bio\":\"\"},\"series\":null,\"spine\":" + std::string(spine) +
         ",\"created\":\"2026-01-01T00:00:00+00:00\",\"modified\":\"2026-01-01T00:00:00+00:00\"" +
         std::string(extra) + "}";
}

}  // namespace korvi::exporter::testing
