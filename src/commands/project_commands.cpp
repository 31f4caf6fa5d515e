// The project store's commands: projects, sections and the spine, book
// metadata, word counts and the cover image.
#include "commands/command_table.hpp"
#include "model/manifest.hpp"
#include "model/metadata_args.hpp"

namespace korvi::commands {

namespace {

using SpineArg = ModelArg<std::vector<SpineEntry>, spine_from_value, ArgKind::SpineEntryList>;
using MetadataArgs =
    ModelArg<UpdateProjectMetadataArgs, update_project_metadata_args_from_value, ArgKind::UpdateProjectMetadataArgs>;
using S = const std::string&;
using OptS = const std::optional<std::string>&;
using OptN = const std::optional<std::uint64_t>&;

Status store_not_built() { return fail("The project store is not available in this build"); }

}  // namespace

std::vector<CommandRow> project_command_rows() {
  std::vector<CommandRow> rows;
  rows.push_back(main_row(
      "create_project", [](S, S, OptS) { return store_not_built(); }, StringArg{"title"}, StringArg{"authorName"},
      OptionalStringArg{"path"}));
  rows.push_back(main_row(
      "open_project", [](S) { return store_not_built(); }, StringArg{"path"}));
  rows.push_back(main_row("list_projects", [] { return store_not_built(); }));
  rows.push_back(main_row(
      "save_chapter", [](S, S, S, const json::Value&) { return store_not_built(); }, StringArg{"projectPath"},
      StringArg{"entryType"}, StringArg{"fileName"}, AnyJsonArg{"content"}));
  rows.push_back(main_row(
      "load_chapter", [](S, S, S) { return store_not_built(); }, StringArg{"projectPath"}, StringArg{"entryType"},
      StringArg{"fileName"}));
  rows.push_back(main_row(
      "create_chapter", [](S, S, OptN) { return store_not_built(); }, StringArg{"projectPath"}, StringArg{"title"},
      OptionalUnsignedArg{"afterIndex"}));
  rows.push_back(main_row(
      "create_matter_page", [](S, S, S) { return store_not_built(); }, StringArg{"projectPath"},
      StringArg{"title"}, StringArg{"entryType"}));
  rows.push_back(main_row(
      "delete_chapter", [](S, S, S) { return store_not_built(); }, StringArg{"projectPath"},
      StringArg{"fileName"}, StringArg{"entryType"}));
  rows.push_back(main_row(
      "rename_spine_entry", [](S, S, S) { return store_not_built(); }, StringArg{"projectPath"},
      StringArg{"fileName"}, StringArg{"newTitle"}));
  rows.push_back(main_row(
      "reorder_spine", [](S, const std::vector<SpineEntry>&) { return store_not_built(); },
      StringArg{"projectPath"}, SpineArg{"spine"}));
  rows.push_back(main_row(
      "update_project_metadata", [](const UpdateProjectMetadataArgs&) { return store_not_built(); },
      MetadataArgs{"args"}));
  rows.push_back(main_row(
      "get_word_count", [](const json::Value&) { return store_not_built(); }, AnyJsonArg{"content"}));
  rows.push_back(main_row(
      "set_cover_image", [](S, S) { return store_not_built(); }, StringArg{"projectPath"},
      StringArg{"sourcePath"}));
  rows.push_back(main_row(
      "get_cover_image", [](S) { return store_not_built(); }, StringArg{"projectPath"}));
  rows.push_back(main_row(
      "remove_cover_image", [](S) { return store_not_built(); }, StringArg{"projectPath"}));
  return rows;
}

}  // namespace korvi::commands
