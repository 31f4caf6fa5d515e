#include "project/project_creation.hpp"

#include <array>
#include <filesystem>
#include <mutex>

#include "base/json_text.hpp"
#include "base/stamps.hpp"
#include "base/files.hpp"
#include "project/data_folders.hpp"
#include "base/files.hpp"
#include "project/manifest_access.hpp"
#include "project/section_documents.hpp"
#include "project/slug.hpp"

namespace korvi::project {
namespace {

constexpr std::array<std::string_view, 7> project_subfolders{
    "chapters", "front-matter", "back-matter", "notes", "assets/images", "themes", "exports"};

ProjectManifest new_manifest(std::string_view title, std::string_view author_name) {
  ProjectManifest manifest;
  manifest.version = "1.0";
  manifest.title = std::string(title);
  manifest.subtitle = "";
  manifest.author.name = std::string(author_name);
  manifest.author.bio = "";
  manifest.language = "en";
  manifest.isbn = "";
  manifest.publisher = "";
  manifest.series = std::nullopt;
  manifest.spine = {
      SpineEntry{SpineEntryType::FrontMatter, "title-page", "Title Page"},
      SpineEntry{SpineEntryType::Chapter, "01-chapter-one", "Chapter One"},
  };
  manifest.theme = "classic";
  manifest.trim_size = "";
  manifest.created = now_rfc3339();
  manifest.modified = manifest.created;
  return manifest;
}

}  // namespace

Result<std::string> create_project(std::string_view title, std::string_view author_name,
                                   std::optional<std::string_view> path) {
  std::filesystem::path folder;
  if (path) {
    // An empty path would put the project's folders into whatever the current
    // folder happens to be.
    if (path->empty()) return fail("The project folder path is empty");
    folder = std::filesystem::path(*path);
  } else {
    const std::string slug = file_name_slug(title);
    if (slug.empty()) {
      return fail("The title '" + std::string(title) +
                  "' has no letter or digit to name the project folder after");
    }
    folder = library_dir_path() / slug;
  }

  std::error_code ec;
  if (std::filesystem::symlink_status(folder, ec).type() != std::filesystem::file_type::not_found && !ec) {
    return fail("Project directory already exists: " + folder.string());
  }

  for (std::string_view sub : project_subfolders) {
    if (auto made = create_folders(folder / sub); !made.ok()) {
      return fail("Failed to create directory " + std::string(sub) + ": " + made.error());
    }
  }

  const ProjectManifest manifest = new_manifest(title, author_name);
  const std::string manifest_text = to_pretty_json(manifest);
  {
    std::lock_guard guard(manifest_lock());
    if (auto written = write_file_atomic(manifest_path(folder), manifest_text); !written.ok()) {
      return fail("Failed to write manifest: " + written.error());
    }
  }

  const json::Value title_page = doc_node({heading_node(title)});
  if (auto written = write_file_atomic(folder / "front-matter" / "title-page.json",
                                       json::json_to_pretty_string(title_page));
      !written.ok()) {
    return fail("Failed to write title page: " + written.error());
  }

  const json::Value first_chapter = doc_node({heading_node("Chapter One"), paragraph_node("Start writing...")});
  if (auto written = write_file_atomic(folder / "chapters" / "01-chapter-one.json",
                                       json::json_to_pretty_string(first_chapter));
      !written.ok()) {
    return fail("Failed to write chapter: " + written.error());
  }
  return to_valid_utf8(folder.string());
}

}  // namespace korvi::project
