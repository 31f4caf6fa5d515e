// korvi-invoke NAME ['JSON-ARGUMENTS']: runs one command through the same
// table the window uses and prints its answer. Success: the compact JSON on
// standard output, exit status 0. Rejection: the error text, plain, on
// standard output, exit status 1. Events that a background command sends are
// written to standard error as "event NAME PAYLOAD", each on its own line.
// Usage errors (no name, arguments that are not JSON) exit with status 2.
//
// korvi-invoke --describe prints the command table (names, where they run,
// argument keys, types and whether each is required) with the records and
// enumerations the page exchanges, as pretty JSON: the page's contract test
// reads a committed copy of it (web/src/commands/commandTable.json). The
// page's types are written by korvi-contract, which also sees the plugins.
#include <condition_variable>
#include <cstdio>
#include <iostream>
#include <mutex>
#include <string>
#include <string_view>

#include "base/json_text.hpp"
#include "commands/command_table.hpp"
#include "commands/dispatch.hpp"

namespace {

// The text of a rejection: a JSON string is printed as the string it holds.
std::string rejection_text(const std::string& answer_json) {
  auto parsed = korvi::json::parse_json(answer_json);
  if (parsed.ok() && parsed.value().is_string()) return parsed.value().as_string();
  return answer_json;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3) {
    std::cerr << "usage: korvi-invoke NAME ['JSON-ARGUMENTS']\n";
    return 2;
  }
  if (argc == 2 && std::string_view(argv[1]) == "--describe") {
    std::cout << korvi::json::json_to_pretty_string(korvi::commands::describe_command_table())
              << "\n";
    return 0;
  }
  std::string arguments_text = argc == 3 ? argv[2] : "{}";
  auto arguments = korvi::json::parse_json(arguments_text);
  if (!arguments.ok()) {
    std::cerr << "korvi-invoke: the arguments are not JSON: " << arguments.error() << "\n";
    return 2;
  }

  std::mutex mutex;
  std::condition_variable answered_cv;
  bool answered = false;
  korvi::commands::Answer answer;

  korvi::commands::invoke(
      argv[1], arguments.value(),
      [&](korvi::commands::Answer a) {
        std::lock_guard lock(mutex);
        answer = std::move(a);
        answered = true;
        answered_cv.notify_all();
      },
      [&](const std::string& event, const std::string& payload) {
        std::lock_guard lock(mutex);
        std::cerr << "event " << event << " " << payload << std::endl;
      });

  std::unique_lock lock(mutex);
  answered_cv.wait(lock, [&] { return answered; });
  if (answer.ok) {
    std::cout << answer.json << "\n";
    std::cout.flush();
    return 0;
  }
  std::cout << rejection_text(answer.json) << "\n";
  std::cout.flush();
  return 1;
}
