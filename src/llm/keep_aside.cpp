/*
 * Moves a file to a time-stamped name in its own folder, counting up from 2 while the name is
 * taken, and returns the new path or the system's error text.
 */
#include "llm/keep_aside.hpp"

#include <cerrno>
#include <cstdio>
#include <string>

#include "base/files.hpp"
#include "base/stamps.hpp"
#include "base/text_concat.hpp"

namespace korvi::llm {

Result<std::filesystem::path> keep_aside(const std::filesystem::path& file,
                                         std::string_view label) {
  const std::string base = concat(file.string(), ".", label, "-", compact_utc_now());
  std::string target = base;
  for (int n = 2; path_exists(target); ++n) target = concat(base, "-", std::to_string(n));
  // Renaming leaves the contents untouched.
  if (std::rename(file.c_str(), target.c_str()) != 0) return fail(system_error_text(errno));
  return std::filesystem::path(target);
}

}  // namespace korvi::llm
