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

// The files the last rewrites of a target replaced, still at the temporary
// names they swapped to (files_spares.cpp): the two versions before the
// target's own. One rewrite of a target runs at a time: begin_rewrite gives
// nothing to a second one while the first runs, which then writes a fresh
// temporary and keeps nothing. Otherwise it hands out the oldest kept file,
// once there are two; the file a rewrite replaces is handed back to
// end_rewrite (nothing when it kept none). The newer of the two is never
// handed out: the swap that kept it may not last yet, while the save after
// the older one's swap has flushed a file since (see open_spare).
struct SpareTurn {
  std::optional<std::filesystem::path> oldest;
  // The oldest one's swap is known to last: a flush of the folder came since.
  bool lasting = false;
};
std::optional<SpareTurn> begin_rewrite(const std::filesystem::path& target);
void end_rewrite(const std::filesystem::path& target,
                 std::optional<std::filesystem::path> replaced);
// After a flush of the target's folder: the swaps of the files it keeps now
// last.
void kept_swaps_last(const std::filesystem::path& target);
// Deletes the kept files, for a target that is deleted.
void drop_kept_files(const std::filesystem::path& target);

}  // namespace korvi::files_detail
