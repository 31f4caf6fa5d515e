/*
 * Reads whole files into memory and checks or repairs UTF-8. The read functions all end in
 * read_file_bytes, which gets a checked descriptor from open_regular_file, reads it to the end and
 * closes it on every path; the text variants then validate the bytes. Size is tested twice, once
 * from the file's metadata and again as bytes arrive. Opening and reading go through the
 * replaceable call table, while stat and close are called directly.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <system_error>

#include "base/file_system_calls.hpp"
#include "base/files.hpp"
#include "base/files_internal.hpp"
#include "base/unicode/unicode.hpp"

namespace korvi {

namespace {

// The end of the run of ASCII bytes that starts at `pos`, read eight at a
// time: stored text is mostly ASCII, and every file read is checked whole.
std::size_t ascii_run_end(std::string_view s, std::size_t pos) {
  constexpr std::uint64_t kHighBits = 0x8080808080808080ULL;
  // Subtracting is sound because pos never passes the size; writing pos + 8 <= size would do the
  // same work. memcpy is used since the text may start at an unaligned address.
  while (s.size() - pos >= 8) {
    std::uint64_t word;
    std::memcpy(&word, s.data() + pos, sizeof word);
    // A set top bit means one of these eight bytes is not ASCII; the byte loop below then finds
    // which one.
    if (word & kHighBits) break;
    pos += 8;
  }
  while (pos < s.size() && static_cast<unsigned char>(s[pos]) < 0x80) ++pos;
  return pos;
}

}  // namespace

bool is_valid_utf8(std::string_view s) {
  // Each round starts at a non-ASCII byte, steps over one well-formed sequence and skips the ASCII
  // after it. Empty text is valid.
  for (std::size_t i = ascii_run_end(s, 0); i < s.size(); i = ascii_run_end(s, i)) {
    const std::size_t len = unicode::well_formed_length(s, i);
    if (len == 0) return false;
    i += len;
  }
  return true;
}

std::string to_valid_utf8(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  bool in_invalid = false;
  for (std::size_t i = 0; i < s.size();) {
    const std::size_t len = unicode::well_formed_length(s, i);
    if (len == 0) {
      // Only the first byte of an invalid run writes the mark: "a", 0xFF, 0xFE, "b" becomes "a",
      // one U+FFFD, "b".
      if (!in_invalid) out += "\xEF\xBF\xBD";
      in_invalid = true;
      ++i;
      continue;
    }
    in_invalid = false;
    out.append(s.substr(i, len));
    i += len;
  }
  return out;
}

std::string system_error_text(int error_number) {
  return std::system_category().message(error_number);
}

namespace files_detail {

std::string too_large_text() { return "the file is larger than 256 MB"; }

Status check_path(const std::filesystem::path& path) {
  if (path.native().find('\0') != std::string::npos)
    return fail("the path contains a NUL character");
  return {};
}

Result<OpenedFile> open_regular_file(const std::filesystem::path& path, bool follow_links,
                                     int relative_to) {
  TRY(check_path(path));
  // O_NONBLOCK: opening a pipe must not wait for a writer. It does nothing to
  // a regular file, the only kind read on.
  const int flags = O_RDONLY | O_CLOEXEC | O_NONBLOCK | (follow_links ? 0 : O_NOFOLLOW);
  const int fd = file_system_calls().openat(relative_to, path.c_str(), flags, 0);
  if (fd < 0) {
    // Saved at once, because the fstatat below may overwrite errno.
    const int err = errno;
    struct stat link {};
    // ELOOP also comes from a loop of links among the folders on the way, so the entry itself is
    // examined before it is called a link.
    if (!follow_links && err == ELOOP &&
        ::fstatat(relative_to, path.c_str(), &link, AT_SYMLINK_NOFOLLOW) == 0 &&
        S_ISLNK(link.st_mode)) {
      return fail("the file is a symbolic link, which is not followed");
    }
    return fail(system_error_text(err));
  }
  struct stat info {};
  // Asks about the open descriptor, not the name, so the checks hold for the very file that will
  // be read even if the name is replaced meanwhile.
  if (::fstat(fd, &info) != 0) {
    const int err = errno;
    ::close(fd);
    return fail(system_error_text(err));
  }
  if (!S_ISREG(info.st_mode)) {
    ::close(fd);
    return fail(S_ISDIR(info.st_mode) ? system_error_text(EISDIR)
                                      : std::string("not a regular file"));
  }
  // A file of exactly the cap still passes.
  if (static_cast<std::uint64_t>(info.st_size) > max_read_bytes) {
    ::close(fd);
    return fail(too_large_text());
  }
  // The descriptor now belongs to the caller, who must close it.
  return OpenedFile{fd, static_cast<std::uint64_t>(info.st_size)};
}

}  // namespace files_detail

Result<std::string> read_file_bytes(const std::filesystem::path& path, ReadOptions options) {
  const auto file =
      TRY(files_detail::open_regular_file(path, options.follow_links, options.relative_to));
  const int fd = file.fd;
  std::string bytes;
  // The size only spares reallocations; the loop reads until the end of the file, wherever that
  // turns out to be.
  bytes.reserve(static_cast<std::size_t>(file.size));
  char buffer[65536];
  for (;;) {
    const ssize_t got = file_system_calls().read(fd, buffer, sizeof buffer);
    if (got < 0) {
      // A signal interrupted the read before any byte came, so it is simply repeated.
      if (errno == EINTR) continue;
      const int err = errno;
      ::close(fd);
      return fail(system_error_text(err));
    }
    if (got == 0) break;
    // A file that grows while it is read is still held to the cap.
    if (bytes.size() + static_cast<std::size_t>(got) > max_read_bytes) {
      ::close(fd);
      return fail(files_detail::too_large_text());
    }
    bytes.append(buffer, static_cast<std::size_t>(got));
  }
  ::close(fd);
  return bytes;
}

Result<std::string> read_text_file(const std::filesystem::path& path, ReadOptions options) {
  auto bytes = read_file_bytes(path, options);
  if (!bytes.ok()) return bytes;
  if (!is_valid_utf8(bytes.value())) return fail("stream did not contain valid UTF-8");
  return bytes;
}

Result<std::string> read_file_bytes_no_follow(const std::filesystem::path& path) {
  return read_file_bytes(path, ReadOptions{.follow_links = false});
}

Result<std::string> read_text_file_no_follow(const std::filesystem::path& path) {
  return read_text_file(path, ReadOptions{.follow_links = false});
}

bool path_exists(const std::filesystem::path& path) { return path_exists(AT_FDCWD, path); }

bool path_exists(int folder_fd, const std::filesystem::path& relative) {
  if (!files_detail::check_path(relative).ok()) return false;
  struct stat info {};
  // With flags 0 links are followed, so a link whose target is missing counts as absent.
  return ::fstatat(folder_fd, relative.c_str(), &info, 0) == 0;
}

}  // namespace korvi
