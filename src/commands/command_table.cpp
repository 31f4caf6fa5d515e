/*
 * Joins the subsystems' rows into one table, finds rows by name and describes the table as JSON.
 * The table is built on first use and then stays unchanged, which the name index relies on: it
 * holds pointers to the rows instead of copies.
 */
#include "commands/command_table.hpp"

#include <string>
#include <unordered_map>

#include "model/record_catalogue.hpp"

namespace korvi::commands {

namespace {

// The order of this list, and of the rows within each part, is the table's order and so the order
// of "commands" in the description.
std::vector<CommandRow> build_table() {
  std::vector<CommandRow> rows;
  for (auto part : {project_command_rows, note_command_rows, snippet_command_rows,
                    folder_command_rows, export_command_rows, ai_command_rows}) {
    for (auto& row : part()) rows.push_back(std::move(row));
  }
  return rows;
}

std::string_view runs_text(Runs runs) {
  switch (runs) {
    case Runs::Task:
      return "task";
    case Runs::TaskWithEvents:
      return "task with events";
    case Runs::Main:
      // Leaves the switch for the shared return, which also covers a value outside the
      // enumerators.
      break;
  }
  return "main";
}

}  // namespace

json::Value describe_command_table() {
  json::Array commands;
  for (const auto& row : command_table()) {
    json::Value command;
    command["name"] = row.name;
    command["runs"] = runs_text(row.runs);
    json::Array args;
    for (const auto& arg : row.args) {
      json::Value a;
      a["key"] = arg.key;
      a["type"] = arg.type;
      a["required"] = !arg.optional;
      a["nullWhenUnset"] = arg.null_when_unset;
      args.push_back(std::move(a));
    }
    command["args"] = std::move(args);
    json::Value answer;
    answer["type"] = row.answer.type;
    answer["nullable"] = row.answer.nullable;
    command["answer"] = std::move(answer);
    commands.push_back(std::move(command));
  }
  // The description starts from the record catalogue's object, and the commands are added to it
  // under their own key.
  json::Value out = model::catalogue_value();
  out["commands"] = std::move(commands);
  return out;
}

const std::vector<CommandRow>& command_table() {
  // A local static is initialised once, even when several threads make the first call together.
  // Later calls return the same vector, so row addresses stay valid.
  static const std::vector<CommandRow> table = build_table();
  return table;
}

const CommandRow* find_command(std::string_view name) {
  static const std::unordered_map<std::string_view, const CommandRow*> by_name = [] {
    std::unordered_map<std::string_view, const CommandRow*> map;
    // The keys view the rows' names without copying the text. If two rows shared a name, emplace
    // would keep the first.
    for (const auto& row : command_table()) map.emplace(row.name, &row);
    return map;
  }();
  auto it = by_name.find(name);
  return it == by_name.end() ? nullptr : it->second;
}

}  // namespace korvi::commands
