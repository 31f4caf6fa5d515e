// load_chapter and save_chapter: the section files themselves.
#include <filesystem>

#include "base/files.hpp"
#include "base/json_text.hpp"
#include "base/json_write.hpp"
#include "base/shown_text.hpp"
#include "project/manifest_access.hpp"
#include "project/name_checks.hpp"
#include "project/project_folder.hpp"
#include "project/section_folders.hpp"
#include "project/sections.hpp"

namespace korvi::project {
namespace {

Status write_section_file(const std::filesystem::path& path, const json::Value& content) {
  auto staged = TRY(StagedFile::create(path));
  TRY(json::write_pretty_in_pieces(
      content, [&staged](std::string_view piece) { return staged.write(piece); }));
  return staged.commit();
}

}  // namespace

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
  TRY(check_section_file_name(file_name));

  const std::filesystem::path project(project_path);
  // A folder that is no project gets no section file: the manifest that the
  // save re-stamps must be there before anything is written.
  TRY(require_project(project));
  // The section file is written outside the lock: only the manifest re-stamp
  // below needs it. Its text goes to the disk piece by piece as it is made.
  TRY(write_section_file(section_file_path(project, *folder, file_name), content)
          .context("Failed to write chapter"));

  const ManifestUpdate update(project);
  auto manifest = TRY(read_manifest(project));
  return write_manifest(project, manifest);
}

}  // namespace korvi::project
