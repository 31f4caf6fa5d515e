#pragma once
// What the reading and the writing half of the file module share; not for
// use outside src/base.
#include <fcntl.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "base/result.hpp"

namespace korvi::files_detail {

// Refuses a path that holds a NUL character.
Status check_path(const std::filesystem::path& path);

// An open descriptor of the regular file at `path`, no larger than the read
// cap; anything else (a folder, a pipe, a device, a link when links are not
// followed) is refused before a byte is read.
struct OpenedFile {
  int fd = -1;
  std::uint64_t size = 0;
};
Result<OpenedFile> open_regular_file(const std::filesystem::path& path, bool follow_links,
                                     int relative_to = AT_FDCWD);

std::string too_large_text();

// The folder that holds `path` ("." for a bare name).
std::filesystem::path folder_of(const std::filesystem::path& path);

}  // namespace korvi::files_detail
