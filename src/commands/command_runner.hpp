#pragma once
// Running one row of the table for one call: inside the call for main-thread
// commands, as a task on the shared runtime for background commands.
#include <functional>
#include <string_view>

#include "commands/command_row.hpp"
#include "commands/dispatch.hpp"
#include "commands/task_runtime.hpp"

namespace korvi::commands {

// Runs `work` as a task on `runtime` (by default the shared runtime) and
// hands what it returns to `reply`, once, from the worker: the reply is what
// carries the answer to where it is delivered, so the answer travels there
// once and after every event the work sent. When no task can be started,
// `reply` is answered with why at once.
void answer_in_background(std::function<Answer()> work, Reply reply,
                          TaskRuntime* runtime = nullptr);

// Runs `row` with the argument object `args` (or, when `bytes_payload`, with a
// raw byte payload) and answers through `reply` exactly once. A background
// row runs on `runtime` (by default the shared runtime, which the first
// background call creates) and must outlive its task. An operation that throws
// is answered with an error text instead of leaving the call unanswered.
void run_command_row(const CommandRow& row, const json::Value& args, bool bytes_payload,
                     Reply reply, EventSink events, TaskRuntime* runtime = nullptr);

}  // namespace korvi::commands
