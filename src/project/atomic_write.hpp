#pragma once
// Whole-file writes that never leave a file cut short. The new bytes go to a
// temporary file in the target's own folder, are flushed to the disk, and only
// then renamed over the target in one step: a reader sees the old file or the
// new one, never a part; a crash or a full disk leaves the old file whole. A
// symbolic link at the target is replaced by the new file, never written
// through.
#include <filesystem>
#include <string_view>

#include "model/result.hpp"

namespace korvi::project {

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

}  // namespace korvi::project
