#pragma once
// Temporary folders and environment for tests: a folder removed afterwards,
// an environment variable set for a scope, and the fixture that gives each
// test a fresh HOME (the store finds the library and the snippet library
// through it).
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "support/files.hpp"

namespace korvi::testing {

// Sets (or, given none, unsets) an environment variable for the life of
// this object.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const std::optional<std::string>& value);
  ~ScopedEnv();
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  std::string name_;
  std::optional<std::string> old_;
};

// A fresh folder under the system's temporary folder, for the caller to remove.
std::filesystem::path make_temp_dir();

// A fresh folder under the system's temporary folder, removed afterwards.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// Each test runs with HOME at a fresh, empty temporary folder, put back as
// it was afterwards.
class TempHome : public ::testing::Test {
 protected:
  const std::filesystem::path& home() const { return home_dir_.path(); }
  std::filesystem::path library() const { return home() / ".korvi" / "projects"; }

 public:
  // The file helpers, also reachable as members inside a fixture.
  static void write_file(const std::filesystem::path& path, std::string_view bytes) {
    korvi::testing::write_file(path, bytes);
  }
  static std::string read_file(const std::filesystem::path& path) {
    return korvi::testing::read_file(path);
  }
  static std::vector<std::string> names_in(const std::filesystem::path& folder) {
    return korvi::testing::names_in(folder);
  }

 private:
  TempDir home_dir_;
  ScopedEnv home_env_{"HOME", home_dir_.path().string()};
};

}  // namespace korvi::testing
