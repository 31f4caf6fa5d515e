#pragma once
// The one file module: every whole-file read and write of the program goes
// through here. Errors are the system's own text (for example "No such file or
// directory"), ready to be wrapped by the caller's message.
//
// Whole-file writes go one road: the new bytes go to a temporary file of our
// own in the target's folder, are written whole and flushed to the disk, the
// temporary is renamed over the target in one step, and the folder is flushed
// so that the new name lasts too, all before the call answers. A reader sees
// the old file or the new one, never a part; a power cut leaves the old file
// or, once the call has answered, the new one. Nothing is kept between calls.
// A symbolic link at the target is replaced by the new file, never written
// through. The replaced file's permissions carry over to the new one, and a
// read-only file is refused rather than replaced behind the author's back.
//
// A temporary is ".korvi-" and six letters or digits, opened as a new file
// (never through a link, a pipe or a device) and held under an advisory lock
// while it is written, so that clearing away what an interrupted save left
// (remove_stale_temporaries) never takes one that this or another process is
// still writing.
//
// Reads take regular files only: a pipe, a device or a folder where a file
// should be is an error at once, never a hang or an endless read; and no read
// takes more than `max_read_bytes`.
//
// A path holding a NUL character is refused by every function here: the
// system would silently cut it short there and reach another file.
#include <fcntl.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "base/result.hpp"

namespace korvi {

// The largest file any read takes whole (256 MB).
inline constexpr std::uint64_t max_read_bytes = 256ull * 1024 * 1024;

struct ReadOptions {
  // False: a symbolic link at the path is refused instead of followed. For
  // files inside a project, which a planted link could otherwise point at
  // any file of the user's.
  bool follow_links = true;
  // An open folder that a relative path is read from (AT_FDCWD: the current
  // folder). Many files of one tree read in a row, the books of a library,
  // each take a short walk from their folder instead of one from the root.
  int relative_to = AT_FDCWD;
};

// The file's bytes as they are.
Result<std::string> read_file_bytes(const std::filesystem::path& path, ReadOptions options = {});

// The file's text; bytes that are not valid UTF-8 are an error.
Result<std::string> read_text_file(const std::filesystem::path& path, ReadOptions options = {});

// The same reads, refusing a symbolic link at the path.
Result<std::string> read_file_bytes_no_follow(const std::filesystem::path& path);
Result<std::string> read_text_file_no_follow(const std::filesystem::path& path);

// Whether the file system reports an entry at the path (following symbolic
// links); a path that cannot be examined counts as absent.
bool path_exists(const std::filesystem::path& path);
// The same for a path relative to the open folder `folder_fd`.
bool path_exists(int folder_fd, const std::filesystem::path& relative);

// Creates the folder and every missing parent; an existing folder is fine.
// The folders it made last through a power cut once it answers.
Status create_folders(const std::filesystem::path& path);

// Flushes the folder's list of names to the disk: a file renamed, made or
// deleted in it before stays so through a power cut.
Status flush_folder(const std::filesystem::path& folder);

// Renames a file within its folder (or to another) and flushes the folders.
Status rename_file(const std::filesystem::path& from, const std::filesystem::path& to);

// Deletes one file (or symbolic link), for good once it answers. Never removes
// a folder, whatever it holds.
Status remove_file(const std::filesystem::path& path);

// The same where "already gone" is success (a section, a note, a snippet
// deleted). Only a file that is truly absent counts as gone: one that cannot
// be examined (a folder on the way that cannot be searched, a loop of links)
// or cannot be removed is an error, never a quiet success.
Status remove_file_if_present(const std::filesystem::path& path);

// Deletes what interrupted saves left in `folder` (the folder itself, not its
// subfolders): regular files named exactly as this module's temporaries that
// no save holds, in this process or any other. Anything else, a file of
// another name, a link, a pipe or a folder of such a name, stays. A missing
// folder is fine; a temporary that cannot be removed is skipped and reported
// in the error once the rest are gone.
Status remove_stale_temporaries(const std::filesystem::path& folder);

// An advisory lock on a folder, across processes, held while the caller reads
// a file of the folder, changes it and writes it back, so that two programs
// doing so at once lose neither change. Threads of one process wait for each
// other too, each taking its own. Where the system has no such lock (some
// network file systems), or the folder cannot be opened, nothing is held and
// the caller's own steps report what is wrong.
class FolderLock {
 public:
  explicit FolderLock(const std::filesystem::path& folder);
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;
  ~FolderLock();

 private:
  int fd_ = -1;
};

// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
bool is_valid_utf8(std::string_view text);

// The text with every byte sequence that is not valid UTF-8 replaced by U+FFFD
// (each maximal invalid part by one), as a path is shown to the page.
std::string to_valid_utf8(std::string_view text);

// The system's message for an errno value.
std::string system_error_text(int error_number);

// Writes all of `bytes` to an open file descriptor, retrying short writes.
Status write_to_descriptor(int fd, std::string_view bytes);

// Replaces (or creates) the file at `target` with `bytes`. The error is the
// system's text for the step that failed; the target is then untouched,
// unless only the last step, the flush of the folder, failed.
Status write_file_atomic(const std::filesystem::path& target, std::string_view bytes);

// How a staged file takes its place.
struct StageOptions {
  // The new file's permission bits (0600 for a private file); absent: those of
  // the file it replaces, or for a new file what the umask leaves.
  std::optional<unsigned> permissions;
  // Puts the file in place only where no entry has the target's name: it is
  // linked to that name instead of renamed over it, so of several writers
  // racing for one name exactly one succeeds and nothing is ever replaced.
  bool only_if_absent = false;
};

// A file written whole under a temporary name beside its target, waiting to be
// put in place. Dropping it without commit() removes the temporary file.
class StagedFile {
 public:
  // An empty temporary file in the folder of `target`, open for write().
  static Result<StagedFile> create(const std::filesystem::path& target, StageOptions options = {});
  // Copies the (regular) file at `source` to a temporary name in the folder
  // of `target`.
  static Result<StagedFile> copy_of(const std::filesystem::path& source,
                                    const std::filesystem::path& target);
  // Writes `bytes` to a temporary name in the folder of `target`.
  static Result<StagedFile> with_bytes(std::string_view bytes, const std::filesystem::path& target,
                                       StageOptions options = {});

  StagedFile(StagedFile&& other) noexcept;
  StagedFile& operator=(StagedFile&& other) noexcept;
  StagedFile(const StagedFile&) = delete;
  StagedFile& operator=(const StagedFile&) = delete;
  ~StagedFile();

  // Appends to a file made by create(); on failure the temporary is removed.
  Status write(std::string_view bytes);

  // Flushes the temporary file to the disk (if not yet), renames it over the
  // target and flushes the folder. In the only_if_absent mode an entry
  // already at the target fails it with the system's "File exists", leaving
  // that entry as it was.
  Status commit();

  const std::filesystem::path& temporary_path() const { return temporary_; }

 private:
  StagedFile(int fd, std::filesystem::path temporary, std::filesystem::path target,
             bool only_if_absent)
      : fd_(fd),
        temporary_(std::move(temporary)),
        target_(std::move(target)),
        only_if_absent_(only_if_absent) {}
  // Flushes the written temporary to the disk; on failure removes it.
  Status finish();
  void discard();
  // Links the finished temporary to the target's name (only_if_absent) and
  // removes the temporary name: 0, or the errno of the failed step.
  int link_into_place();

  // Open, and under its lock, from creation until the temporary is gone.
  int fd_ = -1;
  std::filesystem::path temporary_;
  std::filesystem::path target_;
  bool only_if_absent_ = false;
  bool flushed_ = false;

  friend Result<bool> write_file_if_absent(const std::filesystem::path& target,
                                           std::string_view bytes, unsigned permissions);
};

// Creates the file at `target` with `bytes` and the given permissions, whole
// or not at all, only if no entry has that name (see StageOptions). True when
// this call put the file there; false when an entry stood there already, then
// left untouched.
Result<bool> write_file_if_absent(const std::filesystem::path& target, std::string_view bytes,
                                  unsigned permissions);

}  // namespace korvi
