#include "commands/command_table.hpp"

#include <string>
#include <unordered_map>

namespace korvi::commands {

namespace {

std::vector<CommandRow> build_table() {
  std::vector<CommandRow> rows;
  for (auto part : {project_command_rows, note_command_rows, snippet_command_rows, folder_command_rows,
                    export_command_rows, ai_command_rows}) {
    for (auto& row : part()) rows.push_back(std::move(row));
  }
  return rows;
}

}  // namespace

const std::vector<CommandRow>& command_table() {
  static const std::vector<CommandRow> table = build_table();
  return table;
}

const CommandRow* find_command(std::string_view name) {
  static const std::unordered_map<std::string_view, const CommandRow*> by_name = [] {
    std::unordered_map<std::string_view, const CommandRow*> map;
    for (const auto& row : command_table()) map.emplace(row.name, &row);
    return map;
  }();
  auto it = by_name.find(name);
  return it == by_name.end() ? nullptr : it->second;
}

}  // namespace korvi::commands
