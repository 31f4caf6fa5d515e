#include "base/files.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <string>

#include "base/files.hpp"

namespace korvi {
namespace {

std::atomic<unsigned long> temporary_counter{0};

struct OpenTemporary {
  int fd = -1;
  std::filesystem::path path;
};

std::filesystem::path folder_of(const std::filesystem::path& target) {
  auto parent = target.parent_path();
  return parent.empty() ? std::filesystem::path(".") : parent;
}

// A fresh file beside the target. Its name starts with "." and ends in ".tmp",
// so no folder listing of the store (which looks for ".json" files) ever takes
// it for a record. O_EXCL makes the name ours alone; the mode leaves the usual
// permissions to the umask, as a plain open() of the target would.
Result<OpenTemporary> open_temporary(const std::filesystem::path& target) {
  const auto folder = folder_of(target);
  const std::string base = "." + target.filename().string() + "." + std::to_string(::getpid()) + "-";
  for (int attempt = 0; attempt < 100; ++attempt) {
    auto path = folder / (base + std::to_string(temporary_counter.fetch_add(1)) + ".tmp");
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) return OpenTemporary{fd, std::move(path)};
    if (errno != EEXIST) return fail(system_error_text(errno));
  }
  return fail(system_error_text(EEXIST));
}

Status write_all(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t put = ::write(fd, bytes.data(), bytes.size());
    if (put < 0) {
      if (errno == EINTR) continue;
      return fail(system_error_text(errno));
    }
    bytes.remove_prefix(static_cast<std::size_t>(put));
  }
  return {};
}

Status copy_all(int from, int to) {
  char buffer[65536];
  for (;;) {
    const ssize_t got = ::read(from, buffer, sizeof buffer);
    if (got < 0) {
      if (errno == EINTR) continue;
      return fail(system_error_text(errno));
    }
    if (got == 0) return {};
    auto put = write_all(to, std::string_view(buffer, static_cast<std::size_t>(got)));
    if (!put.ok()) return put;
  }
}

// Flushes and closes the temporary file; on any failure removes it.
Status finish_temporary(OpenTemporary& file, Status written) {
  if (written.ok() && ::fsync(file.fd) != 0) written = fail(system_error_text(errno));
  if (::close(file.fd) != 0 && written.ok()) written = fail(system_error_text(errno));
  file.fd = -1;
  if (!written.ok()) ::unlink(file.path.c_str());
  return written;
}

}  // namespace

Result<StagedFile> StagedFile::with_bytes(std::string_view bytes, const std::filesystem::path& target) {
  auto file = open_temporary(target);
  if (!file.ok()) return file.take_error();
  auto done = finish_temporary(file.value(), write_all(file->fd, bytes));
  if (!done.ok()) return done.take_error();
  return StagedFile(std::move(file->path), target);
}

Result<StagedFile> StagedFile::copy_of(const std::filesystem::path& source,
                                       const std::filesystem::path& target) {
  const int from = ::open(source.c_str(), O_RDONLY | O_CLOEXEC);
  if (from < 0) return fail(system_error_text(errno));
  auto file = open_temporary(target);
  if (!file.ok()) {
    ::close(from);
    return file.take_error();
  }
  auto done = finish_temporary(file.value(), copy_all(from, file->fd));
  ::close(from);
  if (!done.ok()) return done.take_error();
  return StagedFile(std::move(file->path), target);
}

StagedFile::StagedFile(StagedFile&& other) noexcept
    : temporary_(std::move(other.temporary_)), target_(std::move(other.target_)) {
  other.temporary_.clear();
}

StagedFile& StagedFile::operator=(StagedFile&& other) noexcept {
  if (this != &other) {
    discard();
    temporary_ = std::move(other.temporary_);
    target_ = std::move(other.target_);
    other.temporary_.clear();
  }
  return *this;
}

StagedFile::~StagedFile() { discard(); }

void StagedFile::discard() {
  if (!temporary_.empty()) ::unlink(temporary_.c_str());
  temporary_.clear();
}

Status StagedFile::commit() {
  if (temporary_.empty()) return fail("nothing to commit");
  if (::rename(temporary_.c_str(), target_.c_str()) != 0) {
    const int err = errno;
    discard();
    return fail(system_error_text(err));
  }
  // The folder itself is not flushed after the rename: a crash may then bring
  // back the old name, but the old file is whole, and the new one was whole
  // on the disk before it took the name. Flushing the folder too would double
  // the cost of every save for durability that no caller needs.
  temporary_.clear();
  return {};
}

Status write_file_atomic(const std::filesystem::path& target, std::string_view bytes) {
  auto staged = StagedFile::with_bytes(bytes, target);
  if (!staged.ok()) return staged.take_error();
  return staged->commit();
}

}  // namespace korvi
