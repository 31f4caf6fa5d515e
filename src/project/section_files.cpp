// load_chapter and save_chapter: the section files themselves.
#include <filesystem>
#include <mutex>

#include "base/files.hpp"
#include "base/json_text.hpp"
#include "base/shown_text.hpp"
#include "project/manifest_access.hpp"
#include "project/name_checks.hpp"
#include "project/project_folder.hpp"
#include "project/section_folders.hpp"
#include "project/sections.hpp"

namespace korvi::project {

Result<json::Value> load_chapter(std::string_view project_path, std::string_view entry_type,
                                 std::string_view file_name) {
  const auto folder = section_folder_of(entry_type);
  if (!folder) return fail("Unknown entry type: " + shown_value(entry_type));
  TRY(check_section_file_name(file_name));
  TRY(check_project_path(project_path));

  const std::string text =
      TRY(read_text_file_no_follow(
              section_file_path(std::filesystem::path(project_path), *folder, file_name))
              .context("Failed to read chapter"));
  return json::parse_json(text).context("Failed to parse chapter");
}

Status save_chapter(std::string_view project_path, std::string_view entry_type,
                    std::string_view file_name, const json::Value& content) {
  const auto folder = section_folder_of(entry_type);
  if (!folder) return fail("Unknown entry type: " + shown_value(entry_type));
  if (auto checked = check_section_file_name(file_name); !checked.ok()) return checked;

  const std::filesystem::path project(project_path);
  // A folder that is no project gets no section file: the manifest that the
  // save re-stamps must be there before anything is written.
  if (auto present = require_project(project); !present.ok()) return present;
  // The section file is staged before the lock is taken. Its flush and the
  // manifest's are started together, so the two files share one journal
  // commit of the file system instead of one each: a save then costs little
  // more than writing the chapter's bytes once.
  constexpr std::string_view write_failed = "Failed to write chapter";
  auto section =
      TRY(StagedFile::create(section_file_path(project, *folder, file_name)).context(write_failed));
  TRY(section.write(json::json_to_pretty_string(content)).context(write_failed));
  section.start_flush();

  std::lock_guard guard(manifest_lock());
  // A manifest that cannot be read or staged still leaves the section file
  // written, and the manifest's error is the answer.
  auto put_section_in_place = [&section, write_failed] {
    return section.commit().context(write_failed);
  };
  auto manifest = read_manifest(project);
  if (!manifest.ok()) {
    TRY(put_section_in_place());
    return manifest.take_error();
  }
  auto stamped = stage_manifest(project, manifest.value());
  if (!stamped.ok()) {
    TRY(put_section_in_place());
    return stamped.take_error();
  }
  stamped->start_flush();
  // The chapter first: when it fails, the manifest is not touched.
  TRY(put_section_in_place());
  return stamped->commit().context("Failed to write manifest");
}

}  // namespace korvi::project
