#pragma once
// The fixed table of the program's commands. It is compiled in: commands are
// neither registered nor removed while the program runs. Each subsystem's
// rows live in a file of their own (project_commands.cpp, note_commands.cpp,
// snippet_commands.cpp, folder_commands.cpp, export_commands.cpp,
// ai_commands.cpp).
#include <string_view>
#include <vector>

#include "base/json_value.hpp"
#include "commands/command_row.hpp"

namespace korvi::commands {

// Every row, in the table's order.
const std::vector<CommandRow>& command_table();

// The row whose name equals `name` byte for byte (no case folding, no
// trimming, no prefixes), or nullptr.
const CommandRow* find_command(std::string_view name);

// The table as the page's contract test reads it: {"commands": [{name, runs,
// args: [{key, type, required, nullWhenUnset}], answer: {type, nullable}}],
// "enums": [...], "records": [...]}, types named as the record catalogue
// names field types ("string", "u64", "any", "list<string>", a record or an
// enumeration; an answer of nothing is "null").
json::Value describe_command_table();

// The rows of each subsystem, in the table's order.
std::vector<CommandRow> project_command_rows();
std::vector<CommandRow> note_command_rows();
std::vector<CommandRow> snippet_command_rows();
std::vector<CommandRow> folder_command_rows();
std::vector<CommandRow> export_command_rows();
std::vector<CommandRow> ai_command_rows();

}  // namespace korvi::commands
