// The operations that change the spine. Each holds the manifest lock for its
// whole run, from reading the manifest to writing it back, so the section file
// it writes or deletes and the spine change appear together to lock holders.
#include <algorithm>
#include <filesystem>
#include <mutex>

#include "base/files.hpp"
#include "base/json_text.hpp"
#include "base/shown_text.hpp"
#include "project/first_free_name.hpp"
#include "project/manifest_access.hpp"
#include "project/name_checks.hpp"
#include "project/section_documents.hpp"
#include "project/section_folders.hpp"
#include "project/sections.hpp"
#include "project/slug.hpp"

namespace korvi::project {
namespace {

// "01".."09", then the number as it is.
std::string chapter_number(std::size_t number) {
  std::string text = std::to_string(number);
  if (text.size() < 2) text.insert(0, "0");
  return text;
}

std::optional<SpineEntryType> matter_type_of(std::string_view entry_type) {
  if (entry_type == "front-matter") return SpineEntryType::FrontMatter;
  if (entry_type == "back-matter") return SpineEntryType::BackMatter;
  return std::nullopt;
}

}  // namespace

Result<SpineEntry> create_chapter(std::string_view project_path, std::string_view title,
                                  std::optional<std::uint64_t> after_index) {
  const std::filesystem::path project(project_path);
  const ManifestUpdate update(project);
  ProjectManifest manifest = TRY(read_manifest(project));

  const auto chapters = static_cast<std::size_t>(
      std::count_if(manifest.spine.begin(), manifest.spine.end(),
                    [](const SpineEntry& e) { return e.type == SpineEntryType::Chapter; }));
  const auto folder = project / "chapters";
  const std::string name =
      first_free_name(folder, chapter_number(chapters + 1) + "-" + file_name_slug(title));

  TRY(write_file_atomic(folder / (name + ".json"),
                        json::json_to_pretty_string(new_section_document(title)))
          .context("Failed to write chapter"));

  SpineEntry entry{SpineEntryType::Chapter, name, std::string(title)};
  auto& spine = manifest.spine;
  if (after_index && *after_index < spine.size()) {
    spine.insert(spine.begin() + static_cast<std::ptrdiff_t>(*after_index + 1), entry);
  } else {
    spine.push_back(entry);
  }
  TRY(write_manifest(project, manifest));
  return entry;
}

Result<SpineEntry> create_matter_page(std::string_view project_path, std::string_view title,
                                      std::string_view entry_type) {
  const std::filesystem::path project(project_path);
  const ManifestUpdate update(project);
  ProjectManifest manifest = TRY(read_manifest(project));

  const auto type = matter_type_of(entry_type);
  if (!type) return fail("Invalid entry type: " + shown_value(entry_type));

  const auto folder = project / section_folder_of(*type);
  TRY(create_folders(folder).context("Failed to create directory"));
  const std::string name = first_free_name_for_title(folder, title);
  TRY(write_file_atomic(folder / (name + ".json"),
                        json::json_to_pretty_string(new_section_document(title)))
          .context("Failed to write file"));

  SpineEntry entry{*type, name, std::string(title)};
  auto& spine = manifest.spine;
  const auto last_of_type = std::find_if(spine.rbegin(), spine.rend(),
                                         [&](const SpineEntry& e) { return e.type == *type; });
  if (last_of_type != spine.rend()) {
    spine.insert(last_of_type.base(), entry);
  } else if (*type == SpineEntryType::FrontMatter) {
    spine.insert(spine.begin(), entry);
  } else {
    spine.push_back(entry);
  }
  TRY(write_manifest(project, manifest));
  return entry;
}

Status delete_chapter(std::string_view project_path, std::string_view file_name,
                      SpineEntryType type) {
  const Status plain_name = check_section_file_name(file_name);
  const std::filesystem::path project(project_path);
  const ManifestUpdate update(project);
  ProjectManifest manifest = TRY(read_manifest(project));

  // Only entries of the folder's own kind go: a front-matter and a back-matter
  // page made from the same title share a file name but not a file.
  const std::size_t before = manifest.spine.size();
  std::erase_if(manifest.spine,
                [&](const SpineEntry& e) { return e.type == type && e.file == file_name; });

  if (!plain_name.ok()) {
    // A hand-edited entry whose file is no plain name ("../x", "a/b") names no
    // file of this project. The entry itself can still go, so the author is
    // not stuck with it; no file is touched.
    if (manifest.spine.size() == before) return plain_name;
    return write_manifest(project, manifest);
  }

  const auto path = section_file_path(project, section_folder_of(type), file_name);
  TRY(remove_file_if_present(path).context("Failed to delete file"));
  return write_manifest(project, manifest);
}

Status rename_spine_entry(std::string_view project_path, std::string_view file_name,
                          std::string_view new_title) {
  const std::filesystem::path project(project_path);
  const ManifestUpdate update(project);
  ProjectManifest manifest = TRY(read_manifest(project));

  const auto entry = std::find_if(manifest.spine.begin(), manifest.spine.end(),
                                  [&](const SpineEntry& e) { return e.file == file_name; });
  if (entry == manifest.spine.end())
    return fail("Entry '" + shown_value(file_name) + "' not found in spine");
  entry->title = std::string(new_title);
  return write_manifest(project, manifest);
}

Status reorder_spine(std::string_view project_path, const std::vector<SpineEntry>& spine) {
  const std::filesystem::path project(project_path);
  const ManifestUpdate update(project);
  ProjectManifest manifest = TRY(read_manifest(project));

  // The new spine's file names become section paths for every later reader,
  // so no new entry may bring a name that reaches outside its folder. An entry
  // that is already in the stored spine (a hand-edited one) may stay where the
  // author moves it: refusing it would block every reordering of the book,
  // and the export refuses it by name all the same.
  const auto stored = [&](const SpineEntry& entry) {
    return std::any_of(manifest.spine.begin(), manifest.spine.end(), [&](const SpineEntry& e) {
      return e.type == entry.type && e.file == entry.file;
    });
  };
  for (const SpineEntry& entry : spine) {
    if (auto checked = check_section_file_name(entry.file); !checked.ok() && !stored(entry))
      return checked;
  }
  manifest.spine = spine;
  return write_manifest(project, manifest);
}

}  // namespace korvi::project
