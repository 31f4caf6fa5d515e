#include "project/library.hpp"

#include <algorithm>
#include <filesystem>
#include <mutex>

#include "base/files.hpp"
#include "project/data_folders.hpp"
#include "project/manifest_access.hpp"

namespace korvi::project {

bool project_has_cover(const std::filesystem::path& project) {
  // All four endings the cover operations accept; looking at fewer would hide
  // a cover the project really has.
  for (const char* name : {"cover.jpg", "cover.jpeg", "cover.png", "cover.webp"}) {
    if (path_exists(project / "assets" / name)) return true;
  }
  return false;
}

Result<std::vector<ProjectListEntry>> list_projects() {
  // Held over the whole scan so no manifest is read half-way through a
  // read-modify-write of another operation.
  std::lock_guard guard(manifest_lock());
  const auto library = library_dir_path();
  if (!path_exists(library)) {
    if (auto made = create_folders(library); !made.ok()) {
      return fail("Failed to create library directory: " + made.error());
    }
    return std::vector<ProjectListEntry>{};
  }

  std::error_code ec;
  std::filesystem::directory_iterator it(library, ec);
  if (ec) return fail("Failed to read library directory: " + ec.message());

  std::vector<ProjectListEntry> entries;
  for (const std::filesystem::directory_iterator end; it != end; it.increment(ec)) {
    if (ec) break;
    const auto folder = library / it->path().filename();
    const auto manifest_file = manifest_path(folder);
    if (!path_exists(manifest_file)) continue;
    auto text = read_text_file(manifest_file);
    if (!text.ok()) continue;
    auto manifest = manifest_from_json(text.value());
    if (!manifest.ok()) continue;

    ProjectListEntry entry;
    entry.path = to_valid_utf8(folder.string());
    entry.title = manifest->title;
    entry.author = manifest->author.name;
    entry.word_count = 0;
    entry.chapter_count = static_cast<std::uint64_t>(
        std::count_if(manifest->spine.begin(), manifest->spine.end(),
                      [](const SpineEntry& e) { return e.type == SpineEntryType::Chapter; }));
    entry.modified = manifest->modified;
    entry.has_cover = project_has_cover(folder);
    entries.push_back(std::move(entry));
  }

  std::stable_sort(
      entries.begin(), entries.end(),
      [](const ProjectListEntry& a, const ProjectListEntry& b) { return a.modified > b.modified; });
  return entries;
}

}  // namespace korvi::project
