#include "config/fs_scope.hpp"

#include <system_error>

namespace korvi::config {

namespace fs = std::filesystem;

Result<fs::path> canonical_path(const fs::path& path) {
  if (!path.is_absolute()) return fail("not an absolute path: " + path.string());
  std::error_code ec;
  fs::path p = fs::weakly_canonical(path, ec);
  if (ec) return fail(ec.message());
  // weakly_canonical keeps ".." after the first missing part; fold those too
  // so a missing folder followed by ".." cannot climb out unnoticed.
  return p.lexically_normal();
}

namespace {

// `folder` with its symbolic links resolved, or empty when it is not set.
fs::path resolved_folder(const fs::path& folder) {
  if (folder.empty() || !folder.is_absolute()) return {};
  auto c = canonical_path(folder);
  return c.ok() ? c.value() : fs::path{};
}

// True when `path` lies strictly below `folder` (the folder itself is not
// "below" it, so a scope never covers removing the home folder as a whole).
bool is_below(const fs::path& path, const fs::path& folder) {
  auto p = path.begin();
  for (auto f = folder.begin(); f != folder.end(); ++f) {
    if (f->empty()) continue;  // a trailing separator of the folder
    if (p == path.end() || *p != *f) return false;
    ++p;
  }
  for (; p != path.end(); ++p) {
    if (!p->empty()) return true;
  }
  return false;
}

bool pattern_matches(std::string_view pattern, const UserFolders& folders, const fs::path& path) {
  struct Var {
    std::string_view name;
    const fs::path* folder;
  };
  const Var vars[] = {
      {"$HOME", &folders.home}, {"$DOCUMENT", &folders.documents}, {"$DESKTOP", &folders.desktop}};
  for (const auto& v : vars) {
    if (pattern.substr(0, v.name.size()) != v.name) continue;
    std::string_view rest = pattern.substr(v.name.size());
    if (!rest.empty() && rest.front() != '/') continue;  // "$HOMEWORK" is no variable
    fs::path base = resolved_folder(*v.folder);
    if (base.empty()) return false;
    if (rest.empty()) return path == base;
    constexpr std::string_view kAnyDepth = "/**";
    if (rest.size() >= kAnyDepth.size() &&
        rest.substr(rest.size() - kAnyDepth.size()) == kAnyDepth) {
      std::string_view sub = rest.substr(1, rest.size() - kAnyDepth.size());
      fs::path folder = sub.empty() ? base : (base / fs::path(sub)).lexically_normal();
      return is_below(path, folder);
    }
    return path == (base / fs::path(rest.substr(1))).lexically_normal();
  }
  return false;
}

}  // namespace

bool scope_allows(const std::vector<const FsScope*>& scopes, const UserFolders& folders,
                  const fs::path& canonical) {
  bool allowed = false;
  for (const FsScope* s : scopes) {
    for (const auto& d : s->deny) {
      if (pattern_matches(d, folders, canonical)) return false;
    }
    for (const auto& a : s->allow) {
      if (pattern_matches(a, folders, canonical)) allowed = true;
    }
  }
  return allowed;
}

Result<fs::path> check_fs_path(const std::vector<const FsScope*>& scopes,
                               const UserFolders& folders, std::string_view path) {
  auto forbidden = [&] { return fail("forbidden path: " + std::string(path)); };
  if (path.empty() || path.find('\0') != std::string_view::npos) return forbidden();
  auto canonical = canonical_path(fs::path(path));
  if (!canonical.ok()) return forbidden();
  if (!scope_allows(scopes, folders, canonical.value())) return forbidden();
  return canonical;
}

}  // namespace korvi::config
