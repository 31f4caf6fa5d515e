#pragma once
// Helpers of the export tests: a fresh HOME per test, small project folders
// written from JSON text, and running the checking tools.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

#include "base/json_text.hpp"
#include "base/json_value.hpp"

namespace korvi::exporter::testing {

namespace fs = std::filesystem;

inline json::Value parse(std::string_view text) {
  auto v = json::parse_json(text);
  EXPECT_TRUE(v.ok()) << (v.ok() ? "" : v.error()) << " in " << text;
  return v.ok() ? v.value() : json::Value();
}

inline void write_text(const fs::path& path, std::string_view text) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

inline std::string read_text(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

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

// Every test gets its own HOME (and so its own font cache) in a fresh folder.
class ExportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    root_ = fs::temp_directory_path() /
            ("korvi-export-" + std::string(info->test_suite_name()) + "-" + info->name() + "-" +
             std::to_string(::getpid()));
    fs::remove_all(root_);
    fs::create_directories(root_ / "home");
    ::setenv("HOME", (root_ / "home").c_str(), 1);
    ::unsetenv("XDG_CACHE_HOME");
  }
  void TearDown() override {
    if (!HasFailure()) fs::remove_all(root_);
  }

  // A project folder with `manifest` as korvi.json; `sections` maps
  // "folder/name" (without .json) to the document text.
  fs::path make_project(std::string_view name, std::string_view manifest,
                        std::initializer_list<std::pair<std::string_view, std::string_view>> sections = {}) {
    const fs::path dir = root_ / name;
    write_text(dir / "korvi.json", manifest);
    for (const auto& [file, doc] : sections) write_text(dir / (std::string(file) + ".json"), doc);
    return dir;
  }

  fs::path root_;
};

// A manifest text with the given title, author, spine entries (JSON array
// text) and extra members (", \"key\": value" pieces).
inline std::string manifest_json(std::string_view title, std::string_view author, std::string_view spine,
                                 std::string_view extra = "") {
  return std::string("{\"version\":\"1\",\"title\":") + "\"" + std::string(title) +
         "\",\"author\":{\"name\":\"" + std::string(author) + "\",\"bio\":\"\"},\"series\":null,\"spine\":" +
         std::string(spine) + ",\"created\":\"2026-01-01T00:00:00+00:00\",\"modified\":\"2026-01-01T00:00:00+00:00\"" +
         std::string(extra) + "}";
}

}  // namespace korvi::exporter::testing
