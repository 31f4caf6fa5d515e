// The write road of the file module: every whole file the program writes goes
// through a StagedFile, and every name it makes, moves or deletes is flushed
// with its folder before the call answers.
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "base/file_system_calls.hpp"
#include "base/files.hpp"
#include "base/files_internal.hpp"

namespace korvi {
namespace {

// "." keeps the temporaries out of sight and out of every folder listing of
// the store, which looks for ".json" files. The name is short and of fixed
// length, whatever the target's: a target with a legal 255-byte name still
// gets a legal temporary name.
constexpr std::string_view temporary_prefix = ".korvi-";
constexpr std::string_view temporary_alphabet =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
constexpr std::size_t temporary_random_length = 6;

// A write past the file-size limit raises SIGXFSZ, whose default action ends
// the process. Ignored, the write fails with EFBIG instead and the save
// reports "File too large" like any other full disk. A handler the program set
// on purpose is left alone.
void ignore_file_size_signal() {
  static std::once_flag once;
  std::call_once(once, [] {
    struct sigaction current {};
    if (::sigaction(SIGXFSZ, nullptr, &current) == 0 && current.sa_handler == SIG_DFL) {
      ::signal(SIGXFSZ, SIG_IGN);
    }
  });
}

std::string random_name_part() {
  unsigned char bytes[temporary_random_length] = {};
  if (::getrandom(bytes, sizeof bytes, 0) != static_cast<ssize_t>(sizeof bytes)) {
    // No entropy to be had: O_EXCL still keeps the names apart, only more
    // tries may be needed.
    static std::atomic<unsigned> fallback{static_cast<unsigned>(::getpid())};
    unsigned n = fallback.fetch_add(7919);
    for (auto& b : bytes) b = static_cast<unsigned char>(n >>= 3);
  }
  std::string part;
  for (unsigned char b : bytes) part.push_back(temporary_alphabet[b % temporary_alphabet.size()]);
  return part;
}

// Whether `name` has exactly the form of this module's temporaries.
bool is_temporary_name(std::string_view name) {
  if (name.size() != temporary_prefix.size() + temporary_random_length ||
      !name.starts_with(temporary_prefix))
    return false;
  return name.substr(temporary_prefix.size()).find_first_not_of(temporary_alphabet) ==
         std::string_view::npos;
}

// Whether the open file `fd` is still the one named `path` (not removed or
// replaced meanwhile).
bool still_named(int fd, const std::filesystem::path& path) {
  struct stat open_file {};
  struct stat named {};
  return ::fstat(fd, &open_file) == 0 && ::lstat(path.c_str(), &named) == 0 &&
         open_file.st_dev == named.st_dev && open_file.st_ino == named.st_ino;
}

// The permissions the new file takes: those of the file it replaces, so a
// private (0600) file stays private. None when the target is absent or no
// regular file (a link is replaced, the file it points at is not ours to
// copy). A read-only file is refused: replacing it would undo the protection
// the user gave it.
Result<std::optional<mode_t>> permissions_to_keep(const std::filesystem::path& target) {
  struct stat info {};
  if (::lstat(target.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return std::optional<mode_t>();
  const bool no_write_bit = (info.st_mode & S_IWUSR) == 0;
  const bool denied = ::access(target.c_str(), W_OK) != 0 && errno == EACCES;
  if (no_write_bit || denied) return fail("the file is read-only");
  return std::optional<mode_t>(info.st_mode & 0777);
}

struct OpenTemporary {
  int fd = -1;
  std::filesystem::path path;
};

// A new file of our own beside the target, under its lock. O_EXCL with
// O_NOFOLLOW makes it a new regular file, never an entry that stood there (a
// link, a pipe); mode 0666 leaves the permissions of a new file to the umask,
// as a plain open() of the target would. Between the file's making and its
// lock, one that clears stale temporaries may take it: the name is then
// checked, and a lost one given up for another.
Result<OpenTemporary> open_temporary(const std::filesystem::path& target,
                                     const StageOptions& options) {
  TRY(files_detail::check_path(target));
  ignore_file_size_signal();
  std::optional<mode_t> keep;
  if (options.permissions)
    keep = static_cast<mode_t>(*options.permissions & 07777);
  else if (!options.only_if_absent)
    keep = TRY(permissions_to_keep(target));
  const auto folder = files_detail::folder_of(target);
  for (int attempt = 0; attempt < 100; ++attempt) {
    auto path = folder / (std::string(temporary_prefix) + random_name_part());
    const int fd = file_system_calls().openat(
        AT_FDCWD, path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK,
        0666);
    if (fd < 0) {
      if (errno == EEXIST) continue;
      return fail(system_error_text(errno));
    }
    const int locked = ::flock(fd, LOCK_EX | LOCK_NB) == 0 ? 0 : errno;
    // A file system without the lock still takes the save; clearing then
    // takes nothing there (it cannot lock either).
    if ((locked != 0 && locked != ENOLCK && locked != EOPNOTSUPP) || !still_named(fd, path)) {
      ::close(fd);
      continue;
    }
    if (keep && ::fchmod(fd, *keep) != 0) {
      const int err = errno;
      ::close(fd);
      (void)file_system_calls().unlink(path.c_str());
      return fail(system_error_text(err));
    }
    return OpenTemporary{fd, std::move(path)};
  }
  return fail(system_error_text(EEXIST));
}

Status copy_all(int from, int to) {
  char buffer[65536];
  std::uint64_t copied = 0;
  for (;;) {
    const ssize_t got = file_system_calls().read(from, buffer, sizeof buffer);
    if (got < 0) {
      if (errno == EINTR) continue;
      return fail(system_error_text(errno));
    }
    if (got == 0) return {};
    copied += static_cast<std::uint64_t>(got);
    if (copied > max_read_bytes) return fail(files_detail::too_large_text());
    TRY(write_to_descriptor(to, std::string_view(buffer, static_cast<std::size_t>(got))));
  }
}

// The folders that create_folders must make for `path`, outermost first.
std::vector<std::filesystem::path> missing_folders(const std::filesystem::path& path) {
  std::vector<std::filesystem::path> missing;
  for (std::filesystem::path p = path; !p.empty() && !path_exists(p); p = p.parent_path()) {
    missing.insert(missing.begin(), p);
    if (p == p.parent_path()) break;
  }
  return missing;
}

}  // namespace

namespace files_detail {

std::filesystem::path folder_of(const std::filesystem::path& path) {
  auto parent = path.parent_path();
  return parent.empty() ? std::filesystem::path(".") : parent;
}

}  // namespace files_detail

Status flush_folder(const std::filesystem::path& folder) {
  TRY(files_detail::check_path(folder));
  const int fd = file_system_calls().openat(AT_FDCWD, folder.c_str(),
                                            O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NONBLOCK, 0);
  if (fd < 0) return fail(system_error_text(errno));
  const int flushed = file_system_calls().fsync(fd) == 0 ? 0 : errno;
  ::close(fd);
  // A file system that cannot flush a folder (EINVAL) keeps its names as it
  // keeps them; there is nothing more to ask of it.
  if (flushed != 0 && flushed != EINVAL) return fail(system_error_text(flushed));
  return {};
}

Status create_folders(const std::filesystem::path& path) {
  TRY(files_detail::check_path(path));
  const auto missing = missing_folders(path);
  std::error_code ec;
  std::filesystem::create_directories(path, ec);
  if (ec) return fail(ec.message());
  for (const auto& made : missing) TRY(flush_folder(files_detail::folder_of(made)));
  return {};
}

Status rename_file(const std::filesystem::path& from, const std::filesystem::path& to) {
  TRY(files_detail::check_path(from));
  TRY(files_detail::check_path(to));
  if (file_system_calls().rename(from.c_str(), to.c_str()) != 0)
    return fail(system_error_text(errno));
  const auto to_folder = files_detail::folder_of(to);
  const auto from_folder = files_detail::folder_of(from);
  TRY(flush_folder(to_folder));
  if (from_folder != to_folder) TRY(flush_folder(from_folder));
  return {};
}

Status write_to_descriptor(int fd, std::string_view bytes) {
  ignore_file_size_signal();
  while (!bytes.empty()) {
    const ssize_t put = file_system_calls().write(fd, bytes.data(), bytes.size());
    if (put < 0) {
      if (errno == EINTR) continue;
      return fail(system_error_text(errno));
    }
    bytes.remove_prefix(static_cast<std::size_t>(put));
  }
  return {};
}

Result<StagedFile> StagedFile::create(const std::filesystem::path& target, StageOptions options) {
  auto file = TRY(open_temporary(target, options));
  return StagedFile(file.fd, std::move(file.path), target, options.only_if_absent);
}

Result<StagedFile> StagedFile::with_bytes(std::string_view bytes,
                                          const std::filesystem::path& target,
                                          StageOptions options) {
  StagedFile staged = TRY(create(target, options));
  TRY(staged.write(bytes));
  TRY(staged.finish());
  return staged;
}

Result<StagedFile> StagedFile::copy_of(const std::filesystem::path& source,
                                       const std::filesystem::path& target) {
  const int from = TRY(files_detail::open_regular_file(source, true)).fd;
  auto staged = create(target);
  if (!staged.ok()) {
    ::close(from);
    return staged;
  }
  auto copied = copy_all(from, staged->fd_);
  ::close(from);
  if (!copied.ok()) return std::move(copied).take_error();  // the staged file goes with it
  TRY(staged->finish());
  return staged;
}

StagedFile::StagedFile(StagedFile&& other) noexcept
    : fd_(other.fd_),
      temporary_(std::move(other.temporary_)),
      target_(std::move(other.target_)),
      only_if_absent_(other.only_if_absent_),
      flushed_(other.flushed_) {
  other.fd_ = -1;
  other.temporary_.clear();
}

StagedFile& StagedFile::operator=(StagedFile&& other) noexcept {
  if (this != &other) {
    discard();
    fd_ = other.fd_;
    temporary_ = std::move(other.temporary_);
    target_ = std::move(other.target_);
    only_if_absent_ = other.only_if_absent_;
    flushed_ = other.flushed_;
    other.fd_ = -1;
    other.temporary_.clear();
  }
  return *this;
}

StagedFile::~StagedFile() { discard(); }

void StagedFile::discard() {
  // The name goes while the lock is still held: nobody else removes it.
  if (!temporary_.empty()) (void)file_system_calls().unlink(temporary_.c_str());
  temporary_.clear();
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

Status StagedFile::write(std::string_view bytes) {
  if (temporary_.empty()) return fail("the file is already closed");
  auto written = write_to_descriptor(fd_, bytes);
  if (!written.ok()) discard();
  return written;
}

Status StagedFile::finish() {
  if (flushed_) return {};
  if (file_system_calls().fsync(fd_) != 0) {
    const int err = errno;
    discard();
    return fail(system_error_text(err));
  }
  flushed_ = true;
  return {};
}

Status StagedFile::commit() {
  if (temporary_.empty()) return fail("nothing to commit");
  TRY(finish());
  if (only_if_absent_) {
    if (const int err = link_into_place(); err != 0) return fail(system_error_text(err));
  } else {
    if (file_system_calls().rename(temporary_.c_str(), target_.c_str()) != 0) {
      const int err = errno;
      discard();
      return fail(system_error_text(err));
    }
    temporary_.clear();
  }
  // The new name lasts only once its folder is flushed; the lock on the file
  // goes after that, with the descriptor.
  auto flushed = flush_folder(files_detail::folder_of(target_));
  discard();
  return flushed;
}

int StagedFile::link_into_place() {
  // link() fails when the name is taken, where rename() would replace; the
  // temporary name goes either way.
  const int err = file_system_calls().link(temporary_.c_str(), target_.c_str()) == 0 ? 0 : errno;
  discard();
  return err;
}

Status write_file_atomic(const std::filesystem::path& target, std::string_view bytes) {
  auto staged = TRY(StagedFile::with_bytes(bytes, target));
  return staged.commit();
}

Result<bool> write_file_if_absent(const std::filesystem::path& target, std::string_view bytes,
                                  unsigned permissions) {
  auto staged = TRY(StagedFile::with_bytes(
      bytes, target, StageOptions{.permissions = permissions, .only_if_absent = true}));
  const int err = staged.link_into_place();
  if (err == EEXIST) return false;
  if (err != 0) return fail(system_error_text(err));
  TRY(flush_folder(files_detail::folder_of(target)));
  return true;
}

Status remove_stale_temporaries(const std::filesystem::path& folder) {
  TRY(files_detail::check_path(folder));
  std::error_code ec;
  std::filesystem::directory_iterator it(folder, ec);
  if (ec) {
    if (ec == std::errc::no_such_file_or_directory) return {};
    return fail(ec.message());
  }
  Status result;
  for (const std::filesystem::directory_iterator end; it != end; it.increment(ec)) {
    const auto& path = it->path();
    if (!is_temporary_name(path.filename().native())) continue;
    // Opened without following a link and without waiting for a pipe; only a
    // regular file is ours.
    const int fd = file_system_calls().openat(AT_FDCWD, path.c_str(),
                                              O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0);
    if (fd < 0) continue;
    struct stat info {};
    // A save that still writes it holds its lock; one that another clearing
    // took already is no longer at the name.
    const bool stale = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) &&
                       ::flock(fd, LOCK_EX | LOCK_NB) == 0 && still_named(fd, path);
    if (stale && file_system_calls().unlink(path.c_str()) != 0 && errno != ENOENT && result.ok())
      result = fail(system_error_text(errno));
    ::close(fd);
  }
  if (ec && result.ok()) result = fail(ec.message());
  return result;
}

FolderLock::FolderLock(const std::filesystem::path& folder) {
  if (!files_detail::check_path(folder).ok()) return;
  fd_ = file_system_calls().openat(AT_FDCWD, folder.c_str(),
                                   O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NONBLOCK, 0);
  if (fd_ < 0) return;
  int locked;
  while ((locked = ::flock(fd_, LOCK_EX)) != 0 && errno == EINTR) {
  }
  if (locked != 0) {
    ::close(fd_);
    fd_ = -1;
  }
}

FolderLock::~FolderLock() {
  if (fd_ >= 0) ::close(fd_);
}

}  // namespace korvi
