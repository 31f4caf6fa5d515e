/*
 * Sets up an environment variable or a temporary folder on construction and undoes it on
 * destruction.
 */
#include "commands/support/temp_home.hpp"

#include <cstdlib>
#include <stdexcept>
#include <system_error>

namespace korvi::commands::testing {

ScopedEnv::ScopedEnv(const char* name, const std::optional<std::string>& value) : name_(name) {
  // old_ stays empty for a variable that was not set, so the destructor can tell "unset it" from
  // "set it to an empty text".
  if (const char* old = std::getenv(name)) old_ = old;
  if (value) setenv(name, value->c_str(), 1);
  else unsetenv(name);
}

ScopedEnv::~ScopedEnv() {
  if (old_) setenv(name_.c_str(), old_->c_str(), 1);
  else unsetenv(name_.c_str());
}

TempDir::TempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "korvi-commands-XXXXXX").string();
  // mkdtemp replaces the X's inside pattern itself, so afterwards pattern is the real path.
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

TempDir::~TempDir() {
  std::error_code ec;
  // The error_code form reports failure without throwing, which a destructor must not do.
  std::filesystem::remove_all(path_, ec);
}

}  // namespace korvi::commands::testing
