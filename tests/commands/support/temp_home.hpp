#pragma once
// Points HOME at a fresh temporary folder for one test and puts it back after.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

namespace korvi::commands::testing {

// Sets an environment variable for the life of this object.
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

class TempHomeTest : public ::testing::Test {
 protected:
  TempDir home_;
  ScopedEnv env_home_{"HOME", home_.path().string()};
};

}  // namespace korvi::commands::testing
