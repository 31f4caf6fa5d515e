#include "llm/keep_aside.hpp"

#include <cerrno>
#include <cstdio>
#include <ctime>
#include <string>

#include "base/files.hpp"
#include "base/text_concat.hpp"

namespace korvi::llm {

namespace {

// "20261216T104503Z": a time that sorts and is a valid file name everywhere.
std::string compact_utc_now() {
  const std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
  return text;
}

}  // namespace

Result<std::filesystem::path> keep_aside(const std::filesystem::path& file,
                                         std::string_view label) {
  const std::string base = concat(file.string(), ".", label, "-", compact_utc_now());
  std::string target = base;
  for (int n = 2; path_exists(target); ++n) target = concat(base, "-", std::to_string(n));
  if (std::rename(file.c_str(), target.c_str()) != 0) return fail(system_error_text(errno));
  return std::filesystem::path(target);
}

}  // namespace korvi::llm
