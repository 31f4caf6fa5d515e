/*
 * Carries out the fs plugin's commands on the disk. fs_row wraps each operation as a plugin row:
 * it asks for the user's folders, joins them with the call's granted scopes in an FsCall and
 * answers with the operation's Result. Each operation passes its paths through permitted before
 * touching the disk and then works with the canonical paths that returns; TRY leaves the operation
 * with the error at the first failure. Operations with nothing to report answer null.
 */
#include "app/plugins/fs_commands.hpp"

#include <chrono>
#include <cmath>
#include <functional>
#include <optional>
#include <system_error>
#include <tuple>

#include "app/plugins/plugin_rows.hpp"
#include "app/plugins/plugins.hpp"
#include "base/files.hpp"
#include "commands/answer.hpp"
#include "commands/argument_kinds.hpp"

namespace korvi::app {

namespace fs = std::filesystem;

namespace {

using commands::OptionalJsonArg;
using commands::StringArg;
using S = const std::string&;
using Options = const std::optional<std::reference_wrapper<const json::Value>>&;

// Holds references only, so it must not outlive the call whose scopes and folders it borrows.
struct FsCall {
  const std::vector<const config::FsScope*>& scopes;
  const config::UserFolders& folders;

  // The canonical path of `path`, if it is permitted.
  Result<fs::path> permitted(const std::string& path) const {
    return config::check_fs_path(scopes, folders, path);
  }
};

// Whether `options` holds {key: true}.
bool option(Options options, std::string_view key) {
  // Absent options, an absent key and a value that is not a boolean all count as false rather than
  // as an error.
  const json::Value* v = options ? options->get().find(key) : nullptr;
  return v && v->is_bool() && v->as_bool();
}

std::string system_error_text(std::string_view what, const fs::path& p, const std::error_code& ec) {
  return std::string(what) + " " + p.string() + ": " + ec.message();
}

Result<std::string> read_whole(const fs::path& p) {
  return read_file_bytes(p).context("failed to open file " + p.string());
}

json::Value stat_value(const fs::path& p, const fs::file_status& st) {
  json::Value v;
  v["isFile"] = fs::is_regular_file(st);
  v["isDirectory"] = fs::is_directory(st);
  v["isSymlink"] = fs::is_symlink(fs::symlink_status(p));
  std::error_code ec;
  // file_size is asked only of regular files, as the standard leaves its result for other kinds to
  // the implementation; they report 0.
  v["size"] =
      fs::is_regular_file(st) ? static_cast<std::uint64_t>(fs::file_size(p, ec)) : std::uint64_t{0};
  auto t = fs::last_write_time(p, ec);
  // Tests the time alone, as last_write_time clears an earlier error in ec when it succeeds.
  if (!ec) {
    // The file clock may have an epoch of its own; to_sys turns it into system time, so mtime is
    // milliseconds since 1970.
    auto sys = std::chrono::file_clock::to_sys(t);
    v["mtime"] = static_cast<std::int64_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(sys.time_since_epoch()).count());
  } else {
    v["mtime"] = nullptr;
  }
  v["readonly"] = (st.permissions() & fs::perms::owner_write) == fs::perms::none;
  return v;
}

// A whole, non-negative JSON number, written with a fraction or not.
bool read_u64(const json::Value* v, std::uint64_t& out) {
  if (!v) return false;
  if (v->is_u64()) {
    out = v->as_u64();
    return true;
  }
  if (v->is_float()) {
    double d = v->as_float();
    // Below 2^53 a double holds whole numbers exactly: 3.0 reads as 3, while 3.5, -1.0 and NaN are
    // refused.
    if (d >= 0 && d < 9007199254740992.0 && std::floor(d) == d) {
      out = static_cast<std::uint64_t>(d);
      return true;
    }
  }
  return false;
}

// A list of byte values 0..255, as the bytes they stand for.
Result<std::string> bytes_from_value(const json::Value& value) {
  if (!value.is_array()) return fail("expected a list of bytes");
  std::string bytes;
  bytes.reserve(value.as_array().size());
  for (const auto& b : value.as_array()) {
    std::uint64_t n = 0;
    if (!read_u64(&b, n) || n > 255) return fail("expected a list of bytes");
    bytes.push_back(static_cast<char>(n));
  }
  return bytes;
}

using BytesArg =
    commands::ReadArg<std::string, bytes_from_value, false, std::vector<std::uint32_t>>;

Result<json::Value> read_file(const FsCall& c, S path) {
  auto p = TRY(c.permitted(path));
  auto bytes = TRY(read_whole(p));
  json::Array out;
  out.reserve(bytes.size());
  // The unsigned loop variable keeps byte 0xFF at 255; as a signed char it would widen to a huge
  // number.
  for (unsigned char b : bytes) out.emplace_back(static_cast<std::uint64_t>(b));
  return json::Value(std::move(out));
}

Result<json::Value> read_text_file(const FsCall& c, S path) {
  auto p = TRY(c.permitted(path));
  auto bytes = TRY(read_whole(p));
  // A JSON string has to be valid Unicode text, so other files are refused here; read_file can
  // still give their bytes.
  if (!is_valid_utf8(bytes)) return fail("file is not valid UTF-8: " + p.string());
  return json::Value(std::move(bytes));
}

// Serves write_file and write_text_file alike, since the argument kinds have already turned a byte
// list or a text into one string.
Result<json::Value> write_file(const FsCall& c, S path, S bytes) {
  auto p = TRY(c.permitted(path));
  TRY(write_file_whole(p, bytes));
  return json::Value();
}

Result<json::Value> make_dir(const FsCall& c, S path, Options options) {
  auto p = TRY(c.permitted(path));
  std::error_code ec;
  const bool recursive = option(options, "recursive");
  // Both calls return false without an error when the directory is already there; that is fine for
  // a recursive request but a failure for a plain one.
  bool made = recursive ? fs::create_directories(p, ec) : fs::create_directory(p, ec);
  if (ec) return fail(system_error_text("failed to create directory", p, ec));
  if (!made && !recursive) return fail("directory already exists: " + p.string());
  return json::Value();
}

Result<json::Value> read_dir(const FsCall& c, S path) {
  auto p = TRY(c.permitted(path));
  std::error_code ec;
  json::Array entries;
  // increment(ec) reports a failure instead of throwing; the failure ends the loop, and the check
  // below then drops the partial listing.
  for (fs::directory_iterator it(p, ec), end; !ec && it != end; it.increment(ec)) {
    json::Value e;
    e["name"] = it->path().filename().string();
    e["isDirectory"] = it->is_directory();
    e["isFile"] = it->is_regular_file();
    e["isSymlink"] = it->is_symlink();
    entries.push_back(std::move(e));
  }
  if (ec) return fail(system_error_text("failed to read directory", p, ec));
  return json::Value(std::move(entries));
}

Result<json::Value> remove_path(const FsCall& c, S path, Options options) {
  auto p = TRY(c.permitted(path));
  // Neither remove nor remove_all treats a missing path as an error, so it is looked for first;
  // symlink_status does not follow a link, so a dangling one still counts as present.
  if (!fs::exists(fs::symlink_status(p))) return fail("no such file or directory: " + p.string());
  std::error_code ec;
  if (option(options, "recursive"))
    fs::remove_all(p, ec);
  else
    fs::remove(p, ec);
  if (ec) return fail(system_error_text("failed to remove", p, ec));
  return json::Value();
}

Result<json::Value> rename_path(const FsCall& c, S old_path, S new_path) {
  auto from = TRY(c.permitted(old_path));
  // Both ends must be permitted before anything is moved. On POSIX an existing file at the target
  // is replaced.
  auto to = TRY(c.permitted(new_path));
  std::error_code ec;
  fs::rename(from, to, ec);
  if (ec) return fail(system_error_text("failed to rename", from, ec));
  return json::Value();
}

Result<json::Value> copy_file(const FsCall& c, S from_path, S to_path) {
  auto from = TRY(c.permitted(from_path));
  auto to = TRY(c.permitted(to_path));
  // Staged like every other write: a failed copy leaves the old file at the
  // target whole, and only a regular file is copied (never a pipe or a
  // device that would fill the disk).
  auto staged = TRY(StagedFile::copy_of(from, to).context("failed to copy " + from.string()));
  TRY(staged.commit().context("failed to copy " + from.string()));
  return json::Value();
}

// A path outside the scopes is an error, not false; a failure while looking is answered as false.
Result<json::Value> path_exists(const FsCall& c, S path) {
  auto p = TRY(c.permitted(path));
  std::error_code ec;
  return json::Value(fs::exists(p, ec));
}

Result<json::Value> stat_path(const FsCall& c, S path) {
  auto p = TRY(c.permitted(path));
  std::error_code ec;
  auto st = fs::status(p, ec);
  if (ec || !fs::exists(st)) return fail("failed to get information about " + p.string());
  return stat_value(p, st);
}

// One fs command, a plugin row like every other: its arguments are read by
// the command table's kinds, so a missing or mistyped one reads like any
// other command's. It acts inside the scopes the call was granted, below the
// folders as `folders` names them when the call comes.
template <class Op, class... Kinds>
PluginRow fs_row(std::string_view name, const UserFoldersNow& folders, Op op, Kinds... kinds) {
  return plugin_row(
      name,
      [op, folders](const PluginCall& call, commands::Reply reply, auto&&... values) {
        // Asked anew for each call, and kept in a local because FsCall refers to it; op finishes
        // before this returns, so the reference holds.
        const config::UserFolders now = folders();
        const FsCall c{call.grant.scopes, now};
        reply(commands::answer_from(op(c, std::forward<decltype(values)>(values)...)));
      },
      kinds...);
}

std::vector<PluginRow> fs_rows(const UserFoldersNow& folders) {
  return {
      fs_row("read_file", folders, read_file, StringArg{"path"}),
      fs_row("read_text_file", folders, read_text_file, StringArg{"path"}),
      fs_row("write_file", folders, write_file, StringArg{"path"}, BytesArg{"data"}),
      fs_row("write_text_file", folders, write_file, StringArg{"path"}, StringArg{"data"}),
      fs_row("mkdir", folders, make_dir, StringArg{"path"}, OptionalJsonArg{"options"}),
      fs_row("read_dir", folders, read_dir, StringArg{"path"}),
      fs_row("remove", folders, remove_path, StringArg{"path"}, OptionalJsonArg{"options"}),
      fs_row("rename", folders, rename_path, StringArg{"oldPath"}, StringArg{"newPath"}),
      fs_row("copy_file", folders, copy_file, StringArg{"fromPath"}, StringArg{"toPath"}),
      fs_row("exists", folders, path_exists, StringArg{"path"}),
      fs_row("stat", folders, stat_path, StringArg{"path"}),
  };
}

}  // namespace

// Checks no scope itself: the commands here pass it a path that permitted has already returned.
Status write_file_whole(const fs::path& path, std::string_view bytes) {
  return write_file_atomic(path, bytes).context("failed to write file " + path.string());
}

Plugin fs_plugin_with(UserFoldersNow folders) { return plugin_of_rows("fs", fs_rows(folders)); }

}  // namespace korvi::app
