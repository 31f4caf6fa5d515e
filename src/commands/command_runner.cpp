/*
 * Carries one call of a table row from its arguments to its reply, on the caller's thread or in a
 * task. Both routes go through the same helpers, which choose the argument view and turn
 * exceptions into error answers, so a row fails with the same text on either route.
 */
#include "commands/command_runner.hpp"

#include <exception>
#include <memory>
#include <string>
#include <utility>

#include "commands/answer.hpp"
#include "commands/call_arguments.hpp"

namespace korvi::commands {

namespace {

// Guards the reading of the arguments as well as the operation, since the row's function does
// both. The reply is called outside this guard, so an exception thrown by the reply is not turned
// into a second answer.
Answer run_guarded(const CommandRow& row, const CallArguments& call, const EventSink& events) {
  try {
    return row.run(call, events);
  } catch (const std::exception& e) {
    return answer_error("Command " + std::string(row.name) + " failed unexpectedly: " + e.what());
  } catch (...) {
    return answer_error("Command " + std::string(row.name) + " failed unexpectedly");
  }
}

Answer run_with_payload(const CommandRow& row, const json::Value& args, bool bytes_payload,
                        const EventSink& events) {
  if (bytes_payload) return run_guarded(row, CallArguments::bytes_payload(row.name), events);
  return run_guarded(row, CallArguments(row.name, args), events);
}

}  // namespace

void answer_in_background(std::function<Answer()> work, Reply reply, TaskRuntime* runtime) {
  if (runtime == nullptr) runtime = &shared_task_runtime();
  // The task gets its own copy because its closure is moved into spawn; the original must stay
  // callable for the case that no task starts.
  Reply task_reply = reply;
  Status started = runtime->spawn(
      [work = std::move(work), task_reply = std::move(task_reply)] { task_reply(work()); });
  if (!started.ok()) reply(answer_error(started.error()));
}

void run_command_row(const CommandRow& row, const json::Value& args, bool bytes_payload,
                     Reply reply, EventSink events, TaskRuntime* runtime) {
  // Calling an empty std::function throws, so a missing sink is replaced by one that ignores its
  // events.
  if (!events) events = [](const std::string&, const std::string&) {};
  // A main row can read `args` in place because it finishes before this returns. A background row
  // may run after the caller's value is gone, so it gets a copy.
  if (row.runs == Runs::Main) {
    reply(run_with_payload(row, args, bytes_payload, events));
    return;
  }
  // The task owns the whole call; nothing of it is read here.
  auto call = std::make_shared<json::Value>(bytes_payload ? json::Value() : args);
  // Events go out from inside the work; the answer after its last event.
  answer_in_background([&row, call, bytes_payload,
                        events] { return run_with_payload(row, *call, bytes_payload, events); },
                       std::move(reply), runtime);
}

}  // namespace korvi::commands
