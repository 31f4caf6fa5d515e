#pragma once
// The page's half of the contract, written from the native tables:
// web/src/commands/contract.ts holds the records and enumerations the page
// exchanges (from the records' own tables), the typed map of every command
// (name → arguments → answer, from the command table) and the arguments of
// every plugin command (from the plugins' rows, which the shell hands in). A
// test compares the committed file with this text, so the page's types cannot
// drift from what the native side reads and writes.
#include <string>
#include <string_view>
#include <vector>

#include "commands/command_row.hpp"

namespace korvi::commands {

// One plugin's commands, which the page calls as "plugin:{plugin}|{name}".
struct PluginSignatures {
  std::string_view plugin;
  std::vector<CommandSignature> commands;
};

std::string page_contract_typescript(const std::vector<PluginSignatures>& plugins);

}  // namespace korvi::commands
