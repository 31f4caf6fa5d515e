#include "project/library.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>
#include <vector>

#include "base/files.hpp"
#include "project/data_folders.hpp"
#include "project/manifest_access.hpp"

namespace korvi::project {

bool project_has_cover(const std::filesystem::path& project, int relative_to) {
  // All four endings the cover operations accept; looking at fewer would hide
  // a cover the project really has.
  for (const char* name : {"cover.jpg", "cover.jpeg", "cover.png", "cover.webp"}) {
    if (path_exists(relative_to, project / "assets" / name)) return true;
  }
  return false;
}

namespace {

constexpr std::size_t kScanThreads = 8;
constexpr std::size_t kFoldersPerThread = 250;

// The entry of the library's folder `name`, or nothing when it holds no
// readable project. Its files are reached from the library's open folder.
std::optional<ProjectListEntry> read_entry(const std::filesystem::path& library, int library_fd,
                                           const std::filesystem::path& name) {
  // A folder without a manifest fails the read like one with an unreadable one.
  auto text = read_text_file(manifest_path(name), ReadOptions{.relative_to = library_fd});
  if (!text.ok()) return std::nullopt;
  auto manifest = manifest_from_json(text.value());
  if (!manifest.ok()) return std::nullopt;

  ProjectListEntry entry;
  entry.path = to_valid_utf8((library / name).string());
  entry.title = manifest->title;
  entry.author = manifest->author.name;
  entry.word_count = 0;
  entry.chapter_count = static_cast<std::uint64_t>(
      std::count_if(manifest->spine.begin(), manifest->spine.end(),
                    [](const SpineEntry& e) { return e.type == SpineEntryType::Chapter; }));
  entry.modified = manifest->modified;
  entry.has_cover = project_has_cover(name, library_fd);
  return entry;
}

}  // namespace

Result<std::vector<ProjectListEntry>> list_projects() {
  return list_projects_in(library_dir_path());
}

Result<std::vector<ProjectListEntry>> list_projects_in(const std::filesystem::path& library) {
  // Held over the whole scan so no manifest is read half-way through a
  // read-modify-write of another operation.
  std::lock_guard guard(manifest_lock());
  if (!path_exists(library)) {
    TRY(create_folders(library).context("Failed to create library directory"));
    return std::vector<ProjectListEntry>{};
  }

  std::error_code ec;
  std::filesystem::directory_iterator it(library, ec);
  if (ec) return fail("Failed to read library directory: " + ec.message());

  std::vector<std::filesystem::path> folders;
  for (const std::filesystem::directory_iterator end; it != end; it.increment(ec)) {
    if (ec) break;
    folders.push_back(it->path().filename());
  }

  // A library of thousands of books is read by several threads, each taking
  // every n-th folder; the entries keep the folder listing's order.
  std::vector<std::optional<ProjectListEntry>> found(folders.size());
  const std::size_t threads = std::max<std::size_t>(
      1, std::min<std::size_t>({kScanThreads, std::thread::hardware_concurrency(),
                                (folders.size() + kFoldersPerThread - 1) / kFoldersPerThread}));
  auto scan = [&](std::size_t first) {
    // Each thread opens the library folder for itself: threads sharing one
    // open folder contend for it in every lookup. A folder that cannot be
    // opened again is walked to from the root.
    const int own = ::open(library.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    for (std::size_t i = first; i < folders.size(); i += threads) {
      found[i] = own >= 0 ? read_entry(library, own, folders[i])
                          : read_entry(library, AT_FDCWD, library / folders[i]);
    }
    if (own >= 0) ::close(own);
  };
  {
    std::vector<std::jthread> workers;
    std::size_t started = 1;
    try {
      for (; started < threads; ++started) workers.emplace_back(scan, started);
    } catch (const std::system_error&) {
      // No thread to be had: this one reads the rest.
    }
    for (std::size_t t = started; t < threads; ++t) scan(t);
    scan(0);
  }

  std::vector<ProjectListEntry> entries;
  entries.reserve(folders.size());
  for (auto& entry : found) {
    if (entry) entries.push_back(std::move(*entry));
  }

  std::stable_sort(
      entries.begin(), entries.end(),
      [](const ProjectListEntry& a, const ProjectListEntry& b) { return a.modified > b.modified; });
  return entries;
}

}  // namespace korvi::project
