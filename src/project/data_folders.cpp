#include "project/data_folders.hpp"

#include <cstdlib>

namespace korvi::project {

std::filesystem::path home_dir_path() {
  // An empty HOME still counts as set: the folders then resolve from the
  // current folder, which is what the user asked for by setting it so.
  if (const char* home = std::getenv("HOME")) return std::filesystem::path(home);
  if (const char* profile = std::getenv("USERPROFILE")) return std::filesystem::path(profile);
  return std::filesystem::path(".");
}

std::filesystem::path user_data_dir_path() { return home_dir_path() / ".korvi"; }

std::filesystem::path library_dir_path() { return user_data_dir_path() / "projects"; }

std::filesystem::path snippets_dir_path() { return user_data_dir_path() / "snippets"; }

}  // namespace korvi::project
