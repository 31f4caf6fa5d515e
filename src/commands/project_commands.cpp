// The project store's commands: projects, sections and the spine, book
// metadata, word counts and the cover image.
#include "commands/command_table.hpp"
#include "model/manifest.hpp"
#include "model/metadata_args.hpp"
#include "project/cover_image.hpp"
#include "project/interrupted_saves.hpp"
#include "project/library.hpp"
#include "project/manifest_access.hpp"
#include "project/metadata.hpp"
#include "project/project_creation.hpp"
#include "project/sections.hpp"
#include "project/unnamed_sections.hpp"
#include "project/word_count.hpp"

namespace korvi::commands {

namespace {

using SpineArg = ModelArg<std::vector<SpineEntry>, spine_from_value>;
// Read as the enumeration, unlike the other commands' entry types: an unknown
// one is refused before anything is deleted.
using EntryTypeArg = ModelArg<SpineEntryType, spine_entry_type_from_value>;
using MetadataArgs = ModelArg<UpdateProjectMetadataArgs, update_project_metadata_args_from_value>;
// The store checks these entry types itself, with its own messages.
using EntryTypeText = EnumTextArg<SpineEntryType>;
using S = const std::string&;
using OptS = const std::optional<std::string>&;
using OptN = const std::optional<std::uint64_t>&;
using Document = const json::Value&;

}  // namespace

std::vector<CommandRow> project_command_rows() {
  std::vector<CommandRow> rows;
  rows.push_back(main_row(
      "create_project",
      [](S title, S author_name, OptS path) {
        return project::create_project(
            title, author_name, path ? std::optional<std::string_view>(*path) : std::nullopt);
      },
      StringArg{"title"}, StringArg{"authorName"}, OptionalStringArg{"path"}));
  rows.push_back(main_row(
      "open_project",
      [](S path) {
        auto manifest = project::open_project(path);
        // Sections that an earlier version left without a name get one now,
        // so that they open, save and export again.
        if (manifest.ok() && project::has_unnamed_section(manifest.value()))
          manifest = project::name_unnamed_sections(path);
        // The author opens the project to work in it: what saves of an
        // earlier run left half done goes first. Failing to clear it keeps
        // nobody from the book, so the project opens all the same.
        if (manifest.ok()) (void)project::clear_interrupted_saves(path);
        return manifest;
      },
      StringArg{"path"}));
  rows.push_back(main_row("list_projects", [] { return project::list_projects(); }));
  rows.push_back(main_row(
      "save_chapter",
      [](S project_path, S entry_type, S file_name, Document content) {
        return project::save_chapter(project_path, entry_type, file_name, content);
      },
      StringArg{"projectPath"}, EntryTypeText{"entryType"}, StringArg{"fileName"},
      AnyJsonArg{"content"}));
  rows.push_back(main_row(
      "load_chapter",
      [](S project_path, S entry_type, S file_name) {
        return project::load_chapter(project_path, entry_type, file_name);
      },
      StringArg{"projectPath"}, EntryTypeText{"entryType"}, StringArg{"fileName"}));
  rows.push_back(main_row(
      "create_chapter",
      [](S project_path, S title, OptN after_index) {
        return project::create_chapter(project_path, title, after_index);
      },
      StringArg{"projectPath"}, StringArg{"title"}, OptionalUnsignedArg{"afterIndex"}));
  rows.push_back(main_row(
      "create_matter_page",
      [](S project_path, S title, S entry_type) {
        return project::create_matter_page(project_path, title, entry_type);
      },
      StringArg{"projectPath"}, StringArg{"title"}, EntryTypeText{"entryType"}));
  rows.push_back(main_row(
      "delete_chapter",
      [](S project_path, S file_name, SpineEntryType entry_type) {
        return project::delete_chapter(project_path, file_name, entry_type);
      },
      StringArg{"projectPath"}, StringArg{"fileName"}, EntryTypeArg{"entryType"}));
  rows.push_back(main_row(
      "rename_spine_entry",
      [](S project_path, S file_name, S new_title) {
        return project::rename_spine_entry(project_path, file_name, new_title);
      },
      StringArg{"projectPath"}, StringArg{"fileName"}, StringArg{"newTitle"}));
  rows.push_back(main_row(
      "reorder_spine",
      [](S project_path, const std::vector<SpineEntry>& spine) {
        return project::reorder_spine(project_path, spine);
      },
      StringArg{"projectPath"}, SpineArg{"spine"}));
  rows.push_back(main_row(
      "update_project_metadata",
      [](const UpdateProjectMetadataArgs& args) { return project::update_project_metadata(args); },
      MetadataArgs{"args"}));
  rows.push_back(main_row(
      "get_word_count",
      [](Document content) { return Result<WordStats>(project::get_word_count(content)); },
      AnyJsonArg{"content"}));
  rows.push_back(main_row(
      "set_cover_image",
      [](S project_path, S source_path) {
        return project::set_cover_image(project_path, source_path);
      },
      StringArg{"projectPath"}, StringArg{"sourcePath"}));
  rows.push_back(main_row(
      "get_cover_image", [](S project_path) { return project::get_cover_image(project_path); },
      StringArg{"projectPath"}));
  rows.push_back(main_row(
      "remove_cover_image",
      [](S project_path) { return project::remove_cover_image(project_path); },
      StringArg{"projectPath"}));
  return rows;
}

}  // namespace korvi::commands
