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

// The file the last rewrite of `target` replaced, still at the temporary name
// it swapped to (files_spares.cpp). take_spare hands it out once: a second
// save of the same target running at the same time finds none and writes a
// fresh temporary. drop_spare deletes it, for a target that is deleted.
void keep_spare(const std::filesystem::path& target, std::filesystem::path spare);
std::optional<std::filesystem::path> take_spare(const std::filesystem::path& target);
void drop_spare(const std::filesystem::path& target);

}  // namespace korvi::files_detail
