// The command layer's own command: showing a file in the file manager.
#include "commands/command_table.hpp"
#include "commands/show_in_folder.hpp"

namespace korvi::commands {

std::vector<CommandRow> folder_command_rows() {
  std::vector<CommandRow> rows;
  rows.push_back(main_row(
      "show_in_folder", [](const std::string& path) { return show_in_folder(path); },
      StringArg{"path"}));
  return rows;
}

}  // namespace korvi::commands
