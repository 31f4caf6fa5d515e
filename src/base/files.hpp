#pragma once
// The one file module: every whole-file read and write of the program goes
// through here. Errors are the system's own text (for example "No such file or
// directory"), ready to be wrapped by the caller's message.
//
// Whole-file writes never leave a file cut short. The new bytes go to a
// temporary file in the target's own folder, are flushed to the disk, and only
// then renamed over the target in one step: a reader sees the old file or the
// new one, never a part; a crash or a full disk leaves the old file whole. A
// symbolic link at the target is replaced by the new file, never written
// through.
#include <filesystem>
#include <string>
#include <string_view>

#include "base/result.hpp"

namespace korvi {

// The file's bytes as they are.
Result<std::string> read_file_bytes(const std::filesystem::path& path);

// The file's text; bytes that are not valid UTF-8 are an error.
Result<std::string> read_text_file(const std::filesystem::path& path);

// Whether the file system reports an entry at the path (following symbolic
// links); a path that cannot be examined counts as absent.
bool path_exists(const std::filesystem::path& path);

// Creates the folder and every missing parent; an existing folder is fine.
Status create_folders(const std::filesystem::path& path);

// Deletes one file (or symbolic link). Never removes a folder, whatever it holds.
Status remove_file(const std::filesystem::path& path);

// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
bool is_valid_utf8(std::string_view text);

// The text with every byte sequence that is not valid UTF-8 replaced by U+FFFD
// (each maximal invalid part by one), as a path is shown to the page.
std::string to_valid_utf8(std::string_view text);

// The system's message for an errno value.
std::string system_error_text(int error_number);

// Replaces (or creates) the file at `target` with `bytes`. The error is the
// system's text for the step that failed; the target is then untouched.
Status write_file_atomic(const std::filesystem::path& target, std::string_view bytes);

// A file written whole under a temporary name beside its target, waiting to be
// put in place. Dropping it without commit() removes the temporary file.
class StagedFile {
 public:
  // Copies the file at `source` to a temporary name in the folder of `target`.
  static Result<StagedFile> copy_of(const std::filesystem::path& source,
                                    const std::filesystem::path& target);
  // Writes `bytes` to a temporary name in the folder of `target`.
  static Result<StagedFile> with_bytes(std::string_view bytes, const std::filesystem::path& target);

  StagedFile(StagedFile&& other) noexcept;
  StagedFile& operator=(StagedFile&& other) noexcept;
  StagedFile(const StagedFile&) = delete;
  StagedFile& operator=(const StagedFile&) = delete;
  ~StagedFile();

  // Renames the temporary file over the target.
  Status commit();

  const std::filesystem::path& temporary_path() const { return temporary_; }

 private:
  StagedFile(std::filesystem::path temporary, std::filesystem::path target)
      : temporary_(std::move(temporary)), target_(std::move(target)) {}
  void discard();

  std::filesystem::path temporary_;
  std::filesystem::path target_;
};

}  // namespace korvi
