#pragma once
// Calling commands from tests the way the window does, and waiting for the
// answer of background commands.
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "base/json_value.hpp"
#include "commands/command_row.hpp"
#include "commands/dispatch.hpp"
#include "commands/task_runtime.hpp"

namespace korvi::commands::testing {

struct Outcome {
  bool answered = false;
  Answer answer;
  std::vector<std::pair<std::string, std::string>> events;
  // Where each event and the answer arrived, in order: "event:NAME" / "answer".
  std::vector<std::string> order;
  std::thread::id answer_thread;
};

// The JSON value of a text written in a test (must be valid JSON).
json::Value parse(std::string_view json_text);

// Runs `name` through the table with the arguments `args_json` and waits for
// its answer (at most a generous minute, so a lost answer fails the test
// instead of hanging it).
Outcome call(std::string_view name, std::string_view args_json);
Outcome call_with_bytes_payload(std::string_view name);

// Runs one row built by a test, as the table runs its rows.
Outcome call_row(const CommandRow& row, std::string_view args_json, TaskRuntime* runtime = nullptr);

// The text of a rejection (the JSON string unquoted); fails the test when the
// answer is no JSON string.
std::string error_text(const Answer& answer);

}  // namespace korvi::commands::testing
