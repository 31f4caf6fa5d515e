#include "commands/page_contract.hpp"

#include <string_view>

#include "commands/command_table.hpp"
#include "model/record_catalogue.hpp"

namespace korvi::commands {

namespace {

using model::FieldDescription;
using model::RecordDescription;
using model::RecordUse;

// The catalogue's type notation in TypeScript.
std::string ts_type(std::string_view type) {
  if (type == "string") return "string";
  if (type == "boolean") return "boolean";
  if (type == "u32" || type == "i32" || type == "u64" || type == "f64") return "number";
  if (type == "any") return "unknown";
  if (type == "null") return "null";
  constexpr std::string_view list = "list<";
  if (type.starts_with(list) && type.ends_with('>')) {
    return ts_type(type.substr(list.size(), type.size() - list.size() - 1)) + "[]";
  }
  return std::string(type);
}

// How the page sees a field. Records the native side writes: as written (a
// key left out when none is optional, none written as null is nullable).
// Argument records: what the page must send; a key that is not required may
// be left out, which is how the page leaves a value unset.
std::string ts_field(const FieldDescription& f, RecordUse use) {
  bool may_be_absent = false;
  bool nullable = false;
  if (use == RecordUse::Argument) {
    may_be_absent = !f.required;
  } else {
    may_be_absent = f.left_out_when_none;
    nullable = f.nullable && !f.left_out_when_none;
  }
  std::string line = "  " + std::string(f.key) + (may_be_absent ? "?: " : ": ") + ts_type(f.type);
  if (nullable) line += " | null";
  return line + ";\n";
}

std::string_view use_comment(RecordUse use) {
  switch (use) {
    case RecordUse::Answer:
      return "/** Answered by the native side; never read back. */\n";
    case RecordUse::Argument:
      return "/** Sent by the page; never written by the native side. */\n";
    case RecordUse::ReadAndWritten:
      break;
  }
  return "";
}

std::string enumerations() {
  std::string out;
  for (const auto& e : model::enum_catalogue()) {
    std::string one_line = "export type " + std::string(e.name) + " =";
    std::string many_lines = one_line;
    for (std::size_t i = 0; i < e.values.size(); ++i) {
      one_line += (i == 0 ? " '" : " | '") + std::string(e.values[i]) + "'";
      many_lines += "\n  | '" + std::string(e.values[i]) + "'";
    }
    out += "\n" + (one_line.size() + 1 <= 100 ? one_line : many_lines) + ";\n";
  }
  return out;
}

std::string records() {
  std::string out;
  for (const RecordDescription& r : model::record_catalogue()) {
    out +=
        "\n" + std::string(use_comment(r.use)) + "export interface " + std::string(r.name) + " {\n";
    for (const auto& f : r.fields) out += ts_field(f, r.use);
    out += "}\n";
  }
  return out;
}

bool is_record(std::string_view type) {
  for (const auto& r : model::record_catalogue()) {
    if (r.name == type) return true;
  }
  return false;
}

// The arguments as the page sends them: a key that may be unset may be left
// out, or is sent as null where the command wants null for no value.
std::string ts_arguments(const CommandSignature& row) {
  if (row.args.empty()) return "Record<never, never>";
  std::string out = "{";
  for (std::size_t i = 0; i < row.args.size(); ++i) {
    const ArgSpec& a = row.args[i];
    out += (i == 0 ? " " : "; ") + std::string(a.key) + (a.optional ? "?: " : ": ") +
           ts_type(a.type) + (a.null_when_unset ? " | null" : "");
  }
  return out + " }";
}

std::string command_map() {
  std::string out =
      "\n/** Every command: the arguments the page sends and the answer it gets. */\n"
      "export interface Commands {\n";
  for (const CommandRow& row : command_table()) {
    out += "  " + std::string(row.name) + ": {\n    args: " + ts_arguments(row) +
           ";\n    answer: " + ts_type(row.answer.type) + (row.answer.nullable ? " | null" : "") +
           ";\n  };\n";
  }
  out +=
      "}\n"
      "\n"
      "export type CommandName = keyof Commands;\n"
      "export type CommandArgs<N extends CommandName> = Commands[N]['args'];\n"
      "export type CommandAnswer<N extends CommandName> = Commands[N]['answer'];\n";
  return out;
}

// The plugins' commands under their full names. What a plugin command answers
// is the plugin's own affair: the page's function for it says what it expects.
std::string plugin_command_map(const std::vector<PluginSignatures>& plugins) {
  std::string out =
      "\n/** Every plugin command the page may call: the arguments it sends. */\n"
      "export interface PluginCommands {\n";
  for (const PluginSignatures& plugin : plugins) {
    for (const CommandSignature& command : plugin.commands) {
      out += "  'plugin:" + std::string(plugin.plugin) + "|" + std::string(command.name) +
             "': {\n    args: " + ts_arguments(command) + ";\n  };\n";
    }
  }
  out +=
      "}\n"
      "\n"
      "export type PluginCommandName = keyof PluginCommands;\n"
      "export type PluginCommandArgs<N extends PluginCommandName> = PluginCommands[N]['args'];\n";
  return out;
}

// The keys whose arguments `pick` selects, by command; commands with none are left out.
template <class Pick>
std::string keys_by_command(std::string_view name, std::string_view comment, Pick pick) {
  std::string out = "\n/** " + std::string(comment) + " */\nexport const " + std::string(name) +
                    ": { readonly [N in CommandName]?: readonly string[] } = {\n";
  for (const CommandRow& row : command_table()) {
    std::string keys;
    for (const ArgSpec& a : row.args) {
      if (pick(a)) keys += (keys.empty() ? "'" : ", '") + std::string(a.key) + "'";
    }
    if (!keys.empty()) out += "  " + std::string(row.name) + ": [" + keys + "],\n";
  }
  return out + "};\n";
}

}  // namespace

std::string page_contract_typescript(const std::vector<PluginSignatures>& plugins) {
  return "// Generated by korvi-contract from the native record, command and plugin tables: do "
         "not edit.\n"
         "// Regenerate with: build/release/korvi-contract > web/src/commands/contract.ts\n" +
         enumerations() + records() + command_map() + plugin_command_map(plugins) +
         keys_by_command("nullWhenUnset",
                         "Arguments sent as null, never left out, when the page has no value.",
                         [](const ArgSpec& a) { return a.null_when_unset; }) +
         keys_by_command("recordArguments",
                         "Arguments that hold a record, whose unset fields are left out too.",
                         [](const ArgSpec& a) { return is_record(a.type); });
}

}  // namespace korvi::commands
