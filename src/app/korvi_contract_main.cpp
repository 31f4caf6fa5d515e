// korvi-contract: prints the page's contract (web/src/commands/contract.ts)
// from the native tables: the records and enumerations the page exchanges,
// the typed map of the program's commands and the arguments of every plugin
// command, from the same rows that read them. It lives beside the window
// because the plugins' rows do; a test compares its text with the committed
// file.
#include <iostream>
#include <vector>

#include "app/plugins/plugins.hpp"
#include "commands/page_contract.hpp"

int main(int argc, char**) {
  if (argc != 1) {
    std::cerr << "usage: korvi-contract > web/src/commands/contract.ts\n";
    return 2;
  }
  std::vector<korvi::commands::PluginSignatures> plugins;
  auto add = [&](const std::vector<korvi::app::Plugin>& list) {
    for (const auto& plugin : list) plugins.push_back({plugin.name, plugin.commands});
  };
  const auto registered = korvi::app::registered_plugins();
  const auto core = korvi::app::core_plugins();
  add(registered);
  add(core);
  std::cout << korvi::commands::page_contract_typescript(plugins);
  return 0;
}
