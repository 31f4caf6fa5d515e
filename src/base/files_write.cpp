#include <fcntl.h>
#include <linux/magic.h>
#include <signal.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>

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
constexpr std::size_t temporary_random_length = 6;

// The names of the temporaries that saves of this process are writing right
// now, so that clearing away stale ones never takes a live one.
struct LiveTemporaries {
  std::mutex mutex;
  std::set<std::string> names;
};

LiveTemporaries& live_temporaries() {
  static LiveTemporaries live;
  return live;
}

void note_live(const std::filesystem::path& temporary) {
  auto& live = live_temporaries();
  const std::lock_guard lock(live.mutex);
  live.names.insert(temporary.filename().string());
}

void forget_live(const std::filesystem::path& temporary) {
  auto& live = live_temporaries();
  const std::lock_guard lock(live.mutex);
  live.names.erase(temporary.filename().string());
}

bool is_live(const std::string& name) {
  auto& live = live_temporaries();
  const std::lock_guard lock(live.mutex);
  return live.names.count(name) != 0;
}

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

std::filesystem::path folder_of(const std::filesystem::path& target) {
  auto parent = target.parent_path();
  return parent.empty() ? std::filesystem::path(".") : parent;
}

std::string random_name_part() {
  static constexpr std::string_view alphabet =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  unsigned char bytes[temporary_random_length] = {};
  if (::getrandom(bytes, sizeof bytes, 0) != static_cast<ssize_t>(sizeof bytes)) {
    // No entropy to be had: O_EXCL still keeps the names apart, only more
    // tries may be needed.
    static std::atomic<unsigned> fallback{static_cast<unsigned>(::getpid())};
    unsigned n = fallback.fetch_add(7919);
    for (auto& b : bytes) b = static_cast<unsigned char>(n >>= 3);
  }
  std::string part;
  for (unsigned char b : bytes) part.push_back(alphabet[b % alphabet.size()]);
  return part;
}

// The permissions the new file takes: those of the file it replaces, so a
// private (0600) file stays private. None when the target is absent or a
// link (the link is replaced, the file it points at is not ours to copy).
// A read-only file is refused: replacing it would undo the protection the
// user gave it.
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
  // Holds the target's rewrite turn: swapped with the target at commit, which
  // then stays at this name.
  bool swap = false;
  bool written_over = false;
};

// Whether the ext4 file system of the device `device` keeps a journal: the
// system names the journal's thread, or "<none>" for a file system without
// one. Asked once per device.
bool ext4_keeps_journal(dev_t device) {
  static std::mutex mutex;
  static std::map<dev_t, bool> known;
  const std::lock_guard lock(mutex);
  if (const auto found = known.find(device); found != known.end()) return found->second;
  std::error_code ec;
  const auto block = std::filesystem::read_symlink(
      "/sys/dev/block/" + std::to_string(major(device)) + ":" + std::to_string(minor(device)), ec);
  bool journal = false;
  if (!ec) {
    const auto task = read_text_file("/sys/fs/ext4" / block.filename() / "journal_task");
    journal = task.ok() && !task->empty() && task->front() >= '0' && task->front() <= '9';
  }
  known.emplace(device, journal);
  return journal;
}

// Whether a flush of any file on the file system of `fd` also makes every
// rename and swap made on it before the flush began last. True of ext4 with
// its journal: the journal commits whole transactions, in order, and a flush
// waits for the one that holds the file's last change.
bool flush_commits_earlier_changes(int fd) {
  struct statfs file_system {};
  struct stat file {};
  return ::fstatfs(fd, &file_system) == 0 && file_system.f_type == EXT4_SUPER_MAGIC &&
         ::fstat(fd, &file) == 0 && ext4_keeps_journal(file.st_dev);
}

// Makes the renames and swaps made in `folder` so far last through a crash.
bool flush_folder(const std::filesystem::path& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool flushed = ::fsync(fd) == 0;
  ::close(fd);
  return flushed;
}

// Whether any other open file (of this process or another) refers to the
// file of `fd`: a write lease is granted only to the one open file of it.
bool opened_elsewhere(int fd) {
  if (::fcntl(fd, F_SETLEASE, F_WRLCK) != 0) return true;
  (void)::fcntl(fd, F_SETLEASE, F_UNLCK);
  return false;
}

// The oldest kept file of `target`, open to be written over with
// permissions `mode`; nothing when it cannot safely be used, and it is then
// deleted. Until its swap lasts, the disk may still hold that swap undone,
// with this very file as the target, so its blocks are written over only once
// the swap lasts: the rewrite after it flushed its own file after the swap,
// which on ext4 with its journal made the swap last too. Elsewhere the
// folder is flushed first, unless a flush came since the swap (`lasting`);
// that flush makes the newer kept file's swap last as well, so that the next
// rewrite needs none.
std::optional<OpenTemporary> open_spare(const std::filesystem::path& spare, bool lasting,
                                        const std::filesystem::path& target, mode_t mode) {
  if (is_live(spare.filename().string())) return std::nullopt;
  const int fd = ::open(spare.c_str(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC);
  struct stat info {};
  const bool ours_alone = fd >= 0 && ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) &&
                          info.st_nlink == 1 && info.st_uid == ::geteuid() &&
                          !opened_elsewhere(fd) &&
                          ((info.st_mode & 07777) == mode || ::fchmod(fd, mode) == 0);
  bool usable = ours_alone && (lasting || flush_commits_earlier_changes(fd));
  if (ours_alone && !usable && flush_folder(folder_of(target))) {
    files_detail::kept_swaps_last(target);
    usable = true;
  }
  if (!usable) {
    if (fd >= 0) ::close(fd);
    (void)::unlink(spare.c_str());
    return std::nullopt;
  }
  note_live(spare);
  return OpenTemporary{fd, spare, true, true};
}

// A fresh file beside the target. O_EXCL makes the name ours alone; mode
// 0666 leaves the permissions of a new file to the umask, as a plain open()
// of the target would.
Result<OpenTemporary> open_fresh(const std::filesystem::path& target, std::optional<mode_t> keep) {
  const auto folder = folder_of(target);
  for (int attempt = 0; attempt < 100; ++attempt) {
    auto path = folder / (std::string(temporary_prefix) + random_name_part());
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
    if (fd < 0) {
      if (errno == EEXIST) continue;
      return fail(system_error_text(errno));
    }
    if (keep && ::fchmod(fd, *keep) != 0) {
      const int err = errno;
      ::close(fd);
      ::unlink(path.c_str());
      return fail(system_error_text(err));
    }
    note_live(path);
    return OpenTemporary{fd, std::move(path), false, false};
  }
  return fail(system_error_text(EEXIST));
}

// The file a staging writes to. A file that only ever takes an empty place
// replaces nothing, so no permissions are kept nor a read-only file refused.
Result<OpenTemporary> open_temporary(const std::filesystem::path& target,
                                     const StageOptions& options) {
  TRY(files_detail::check_path(target));
  ignore_file_size_signal();
  std::optional<mode_t> keep;
  if (options.permissions)
    keep = static_cast<mode_t>(*options.permissions & 07777);
  else if (!options.only_if_absent)
    keep = TRY(permissions_to_keep(target));
  // Only a plain file at the target is ever swapped: a new target has no
  // replaced file to keep. While another rewrite of the target runs, this
  // one replaces it plainly.
  if (!options.keep_replaced || !keep) return open_fresh(target, keep);
  const auto turn = files_detail::begin_rewrite(target);
  if (!turn) return open_fresh(target, keep);
  if (turn->oldest) {
    if (auto spare = open_spare(*turn->oldest, turn->lasting, target, *keep))
      return std::move(*spare);
  }
  auto fresh = open_fresh(target, keep);
  if (!fresh.ok()) {
    files_detail::end_rewrite(target, std::nullopt);
    return fresh;
  }
  fresh->swap = true;
  return fresh;
}

Status copy_all(int from, int to) {
  char buffer[65536];
  std::uint64_t copied = 0;
  for (;;) {
    const ssize_t got = ::read(from, buffer, sizeof buffer);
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

// Whether `name` is a temporary an interrupted save left: ours, or the
// earlier ".<name>.<pid>-<n>.tmp".
bool is_stale_temporary_name(std::string_view name) {
  if (name.starts_with(temporary_prefix)) return true;
  constexpr std::string_view ending = ".tmp";
  if (name.size() < 2 + ending.size() || name.front() != '.' || !name.ends_with(ending))
    return false;
  std::string_view rest = name.substr(0, name.size() - ending.size());
  const auto digits_before = [&rest](char separator) {
    std::size_t n = 0;
    while (n < rest.size() && rest[rest.size() - 1 - n] >= '0' && rest[rest.size() - 1 - n] <= '9')
      ++n;
    if (n == 0 || n == rest.size() || rest[rest.size() - 1 - n] != separator) return false;
    rest.remove_suffix(n + 1);
    return true;
  };
  return digits_before('-') && digits_before('.') && rest.size() > 1;
}

}  // namespace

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
  return StagedFile(file.fd, std::move(file.path), target, options.only_if_absent, file.swap,
                    file.written_over);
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
      keep_replaced_(other.keep_replaced_),
      written_over_(other.written_over_) {
  other.fd_ = -1;
  other.temporary_.clear();
  other.keep_replaced_ = false;
}

StagedFile& StagedFile::operator=(StagedFile&& other) noexcept {
  if (this != &other) {
    discard();
    fd_ = other.fd_;
    temporary_ = std::move(other.temporary_);
    target_ = std::move(other.target_);
    only_if_absent_ = other.only_if_absent_;
    keep_replaced_ = other.keep_replaced_;
    written_over_ = other.written_over_;
    other.fd_ = -1;
    other.temporary_.clear();
    other.keep_replaced_ = false;
  }
  return *this;
}

StagedFile::~StagedFile() { discard(); }

void StagedFile::discard() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  if (!temporary_.empty()) {
    ::unlink(temporary_.c_str());
    forget_live(temporary_);
  }
  temporary_.clear();
  end_turn(std::nullopt);
}

void StagedFile::end_turn(std::optional<std::filesystem::path> replaced) {
  if (!keep_replaced_) return;
  keep_replaced_ = false;
  files_detail::end_rewrite(target_, std::move(replaced));
}

Status StagedFile::write(std::string_view bytes) {
  if (fd_ < 0) return fail("the file is already closed");
  auto written = write_to_descriptor(fd_, bytes);
  if (!written.ok()) discard();
  return written;
}

// Flushes and closes the temporary file; on any failure removes it.
Status StagedFile::finish() {
  if (fd_ < 0) return {};
  Status done;
  if (written_over_) {
    // What the kept file held beyond the end of the new text goes.
    const off_t end = ::lseek(fd_, 0, SEEK_CUR);
    if (end < 0 || ::ftruncate(fd_, end) != 0) done = fail(system_error_text(errno));
  }
  if (done.ok() && file_system_calls().fsync(fd_) != 0) done = fail(system_error_text(errno));
  if (::close(fd_) != 0 && done.ok()) done = fail(system_error_text(errno));
  fd_ = -1;
  if (!done.ok()) discard();
  return done;
}

Status StagedFile::commit() {
  if (temporary_.empty()) return fail("nothing to commit");
  TRY(finish());
  if (only_if_absent_) {
    if (const int err = link_into_place(); err != 0) return fail(system_error_text(err));
    return {};
  }
  if (keep_replaced_) {
    if (file_system_calls().exchange(temporary_.c_str(), target_.c_str()) == 0) {
      forget_live(temporary_);
      end_turn(std::move(temporary_));
      temporary_.clear();
      return {};
    }
    // No file at the target to swap with, or a file system that cannot
    // swap: the plain rename below, which keeps nothing.
    const int err = errno;
    if (err != ENOENT && err != EINVAL && err != ENOSYS && err != EOPNOTSUPP) {
      discard();
      return fail(system_error_text(err));
    }
  }
  if (file_system_calls().rename(temporary_.c_str(), target_.c_str()) != 0) {
    const int err = errno;
    discard();
    return fail(system_error_text(err));
  }
  // The folder itself is not flushed after the rename: a crash may then bring
  // back the old name, but the old file is whole, and the new one was whole
  // on the disk before it took the name. Flushing the folder too would double
  // the cost of every save for durability that no caller needs.
  forget_live(temporary_);
  temporary_.clear();
  end_turn(std::nullopt);
  return {};
}

int StagedFile::link_into_place() {
  // link() fails when the name is taken, where rename() would replace; the
  // temporary name goes either way.
  const int err = ::link(temporary_.c_str(), target_.c_str()) == 0 ? 0 : errno;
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
    const std::string name = it->path().filename().string();
    if (!is_stale_temporary_name(name) || is_live(name)) continue;
    // Only files and links: a folder of such a name is no temporary of ours.
    std::error_code kind_error;
    if (it->is_directory(kind_error) && !it->is_symlink(kind_error)) continue;
    if (::unlink(it->path().c_str()) != 0 && errno != ENOENT && result.ok()) {
      result = fail(system_error_text(errno));
    }
  }
  if (ec && result.ok()) result = fail(ec.message());
  return result;
}

}  // namespace korvi
