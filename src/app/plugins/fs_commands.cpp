#include "app/plugins/fs_commands.hpp"

#include <chrono>
#include <system_error>

#include "app/plugins/plugins.hpp"
#include "app/shell/answers.hpp"
#include "base/files.hpp"

namespace korvi::app {

namespace fs = std::filesystem;

namespace {

struct FsCall {
  std::string_view command;
  const json::Value& args;
  const std::vector<const config::FsScope*>& scopes;
  const config::UserFolders& folders;

  // The canonical, permitted path under `key`.
  Result<fs::path> path(std::string_view key) const {
    const std::string* p = args.find_string(key);
    if (!p) return fail(std::string(command) + " expects the path `" + std::string(key) + "`");
    return config::check_fs_path(scopes, folders, *p);
  }
  bool option(std::string_view key) const {
    const json::Value* o = args.find("options");
    const json::Value* v = o ? o->find(key) : nullptr;
    return v && v->is_bool() && v->as_bool();
  }
};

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
  v["size"] =
      fs::is_regular_file(st) ? static_cast<std::uint64_t>(fs::file_size(p, ec)) : std::uint64_t{0};
  auto t = fs::last_write_time(p, ec);
  if (!ec) {
    auto sys = std::chrono::file_clock::to_sys(t);
    v["mtime"] = static_cast<std::int64_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(sys.time_since_epoch()).count());
  } else {
    v["mtime"] = nullptr;
  }
  v["readonly"] = (st.permissions() & fs::perms::owner_write) == fs::perms::none;
  return v;
}

Result<std::string> bytes_argument(const json::Value& args) {
  const json::Array* data = args.find_array("data");
  if (!data) return fail("write_file expects `data` as a list of bytes");
  std::string bytes;
  bytes.reserve(data->size());
  for (const auto& b : *data) {
    std::uint64_t n = 0;
    if (!read_u64(&b, n) || n > 255) return fail("write_file expects `data` as a list of bytes");
    bytes.push_back(static_cast<char>(n));
  }
  return bytes;
}

Result<json::Value> run(const FsCall& c) {
  std::error_code ec;
  const std::string_view cmd = c.command;
  if (cmd == "read_file" || cmd == "read_text_file") {
    auto p = c.path("path");
    if (!p.ok()) return p.take_error();
    auto bytes = read_whole(p.value());
    if (!bytes.ok()) return bytes.take_error();
    if (cmd == "read_text_file") {
      if (!is_valid_utf8(bytes.value()))
        return fail("file is not valid UTF-8: " + p.value().string());
      return json::Value(std::move(bytes.value()));
    }
    json::Array out;
    out.reserve(bytes.value().size());
    for (unsigned char b : bytes.value()) out.emplace_back(static_cast<std::uint64_t>(b));
    return json::Value(std::move(out));
  }
  if (cmd == "write_file" || cmd == "write_text_file") {
    auto p = c.path("path");
    if (!p.ok()) return p.take_error();
    std::string bytes;
    if (cmd == "write_text_file") {
      const std::string* text = c.args.find_string("data");
      if (!text) return fail("write_text_file expects `data` as a string");
      bytes = *text;
    } else {
      auto b = bytes_argument(c.args);
      if (!b.ok()) return b.take_error();
      bytes = std::move(b.value());
    }
    if (auto s = write_file_whole(p.value(), bytes); !s.ok()) return s.take_error();
    return json::Value();
  }
  if (cmd == "mkdir") {
    auto p = c.path("path");
    if (!p.ok()) return p.take_error();
    bool made = c.option("recursive") ? fs::create_directories(p.value(), ec)
                                      : fs::create_directory(p.value(), ec);
    if (ec) return fail(system_error_text("failed to create directory", p.value(), ec));
    if (!made && !c.option("recursive"))
      return fail("directory already exists: " + p.value().string());
    return json::Value();
  }
  if (cmd == "read_dir") {
    auto p = c.path("path");
    if (!p.ok()) return p.take_error();
    json::Array entries;
    for (fs::directory_iterator it(p.value(), ec), end; !ec && it != end; it.increment(ec)) {
      json::Value e;
      e["name"] = it->path().filename().string();
      e["isDirectory"] = it->is_directory();
      e["isFile"] = it->is_regular_file();
      e["isSymlink"] = it->is_symlink();
      entries.push_back(std::move(e));
    }
    if (ec) return fail(system_error_text("failed to read directory", p.value(), ec));
    return json::Value(std::move(entries));
  }
  if (cmd == "remove") {
    auto p = c.path("path");
    if (!p.ok()) return p.take_error();
    if (!fs::exists(fs::symlink_status(p.value())))
      return fail("no such file or directory: " + p.value().string());
    if (c.option("recursive"))
      fs::remove_all(p.value(), ec);
    else
      fs::remove(p.value(), ec);
    if (ec) return fail(system_error_text("failed to remove", p.value(), ec));
    return json::Value();
  }
  if (cmd == "rename" || cmd == "copy_file") {
    bool rename = cmd == "rename";
    auto from = c.path(rename ? "oldPath" : "fromPath");
    if (!from.ok()) return from.take_error();
    auto to = c.path(rename ? "newPath" : "toPath");
    if (!to.ok()) return to.take_error();
    if (!rename) {
      // Staged like every other write: a failed copy leaves the old file at
      // the target whole, and only a regular file is copied (never a pipe or
      // a device that would fill the disk).
      auto staged = TRY(StagedFile::copy_of(from.value(), to.value())
                            .context("failed to copy " + from.value().string()));
      TRY(staged.commit().context("failed to copy " + from.value().string()));
      return json::Value();
    }
    fs::rename(from.value(), to.value(), ec);
    if (ec) return fail(system_error_text("failed to rename", from.value(), ec));
    return json::Value();
  }
  if (cmd == "exists") {
    auto p = c.path("path");
    if (!p.ok()) return p.take_error();
    return json::Value(fs::exists(p.value(), ec));
  }
  if (cmd == "stat") {
    auto p = c.path("path");
    if (!p.ok()) return p.take_error();
    auto st = fs::status(p.value(), ec);
    if (ec || !fs::exists(st)) return fail("failed to get information about " + p.value().string());
    return stat_value(p.value(), st);
  }
  return fail(command_not_found("plugin:fs|" + std::string(cmd)));
}

}  // namespace

Status write_file_whole(const fs::path& path, std::string_view bytes) {
  return write_file_atomic(path, bytes).context("failed to write file " + path.string());
}

Result<json::Value> run_fs_command(std::string_view command, const json::Value& args,
                                   const std::vector<const config::FsScope*>& scopes,
                                   const config::UserFolders& folders) {
  return run(FsCall{command, args, scopes, folders});
}

}  // namespace korvi::app
