/*
 * Checks which folder the library and snippets paths are built from, depending on HOME and
 * USERPROFILE. Each case sets or clears both variables through a scoped guard, compares the two
 * paths as text, and lets the guards put the environment back before the next case.
 */
#include "project/data_folders.hpp"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <optional>
#include <string>

namespace korvi::project {
namespace {

// Sets or clears one environment variable for the length of a test.
class EnvVar {
 public:
  EnvVar(const char* name, std::optional<std::string> value) : name_(name) {
    // The old value is copied into a string because the pointer from getenv may stop being valid
    // once the variable is changed below.
    if (const char* old = std::getenv(name)) old_ = std::string(old);
    if (value)
      ::setenv(name, value->c_str(), 1);
    else
      ::unsetenv(name);
  }
  ~EnvVar() {
    // An empty old value and an unset variable are kept apart, since the rule under test treats
    // them differently.
    if (old_)
      ::setenv(name_, old_->c_str(), 1);
    else
      ::unsetenv(name_);
  }
  EnvVar(const EnvVar&) = delete;
  EnvVar& operator=(const EnvVar&) = delete;

 private:
  // Only the pointer is kept, so the name must outlive the guard; the tests pass string literals.
  const char* name_;
  std::optional<std::string> old_;
};

struct HomeCase {
  const char* label;
  std::optional<std::string> home;
  std::optional<std::string> userprofile;
  std::string library;
  std::string snippets;
};

TEST(DataFolders, HomeFolderRule) {
  const HomeCase cases[] = {
      {"HOME wins", "/home/ann", "/profiles/ann", "/home/ann/.korvi/projects",
       "/home/ann/.korvi/snippets"},
      {"HOME that does not exist is used unchanged", "/no/such/home", std::nullopt,
       "/no/such/home/.korvi/projects", "/no/such/home/.korvi/snippets"},
      {"empty HOME counts as set: relative to the current folder", "", "/profiles/ann",
       ".korvi/projects", ".korvi/snippets"},
      {"USERPROFILE when HOME is unset", std::nullopt, "/profiles/ann",
       "/profiles/ann/.korvi/projects", "/profiles/ann/.korvi/snippets"},
      {"the current folder when both are unset", std::nullopt, std::nullopt, "./.korvi/projects",
       "./.korvi/snippets"},
  };
  for (const auto& c : cases) {
    EnvVar home("HOME", c.home);
    EnvVar profile("USERPROFILE", c.userprofile);
    EXPECT_EQ(library_dir_path().string(), c.library) << c.label;
    EXPECT_EQ(snippets_dir_path().string(), c.snippets) << c.label;
  }
}

TEST(DataFolders, ComputingPathsCreatesNothing) {
  EnvVar home("HOME", "/nonexistent-korvi-home");
  (void)library_dir_path();
  (void)snippets_dir_path();
  // The home chosen here does not exist, so a path function that made its folder would be noticed.
  EXPECT_FALSE(std::filesystem::exists("/nonexistent-korvi-home"));
}

}  // namespace
}  // namespace korvi::project
