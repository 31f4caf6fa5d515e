// The export commands: EPUB and PDF export and the export catalogues.
#include "commands/command_table.hpp"
#include "export/catalogues.hpp"
#include "export/export_frame.hpp"

namespace korvi::commands {

std::vector<CommandRow> export_command_rows() {
  std::vector<CommandRow> rows;
  // Values reach the lambda by position: `projectPath` becomes `project` and `outputPath` becomes
  // `output`. As a main row, the export runs on the caller's thread, which waits until it is done.
  rows.push_back(main_row(
      "export_epub",
      [](const std::string& project, const std::optional<std::string>& output) {
        return exporter::export_epub(project, output);
      },
      StringArg{"projectPath"}, OptionalStringArg{"outputPath"}));
  rows.push_back(main_row(
      "export_pdf",
      [](const std::string& project, const std::optional<std::string>& output) {
        return exporter::export_pdf(project, output);
      },
      StringArg{"projectPath"}, OptionalStringArg{"outputPath"}));
  // The catalogues never fail.
  rows.push_back(
      main_row("get_export_formats", [] { return Result(exporter::get_export_formats()); }));
  // A row's answer type is worked out from a Status or a Result<T>, so a plain catalogue has to be
  // wrapped in a Result for the row to compile.
  rows.push_back(
      main_row("list_export_themes", [] { return Result(exporter::list_export_themes()); }));
  rows.push_back(main_row("list_trim_sizes", [] { return Result(exporter::list_trim_sizes()); }));
  return rows;
}

}  // namespace korvi::commands
