// The export commands: EPUB and PDF export and the export catalogues.
#include "commands/command_table.hpp"

namespace korvi::commands {

namespace {

Status export_not_built(const char* what) { return fail(std::string(what) + " is not available in this build"); }

}  // namespace

std::vector<CommandRow> export_command_rows() {
  std::vector<CommandRow> rows;
  rows.push_back(main_row(
      "export_epub",
      [](const std::string&, const std::optional<std::string>&) { return export_not_built("EPUB export"); },
      StringArg{"projectPath"}, OptionalStringArg{"outputPath"}));
  rows.push_back(main_row(
      "export_pdf",
      [](const std::string&, const std::optional<std::string>&) { return export_not_built("PDF export"); },
      StringArg{"projectPath"}, OptionalStringArg{"outputPath"}));
  rows.push_back(main_row("get_export_formats", [] { return export_not_built("The list of export formats"); }));
  rows.push_back(main_row("list_export_themes", [] { return export_not_built("The list of export themes"); }));
  rows.push_back(main_row("list_trim_sizes", [] { return export_not_built("The list of trim sizes"); }));
  return rows;
}

}  // namespace korvi::commands
