#pragma once
// The page's half of the contract, written from the native tables:
// web/src/commands/contract.ts holds the records and enumerations the page
// exchanges (from the records' own tables) and the typed map of every
// command (name → arguments → answer, from the command table). A test
// compares the committed file with this text, so the page's types cannot
// drift from what the native side reads and writes.
#include <string>

namespace korvi::commands {

std::string page_contract_typescript();

}  // namespace korvi::commands
