/*
 * Makes callback-based commands look like plain function calls to a test. Each call creates a
 * Waiter, passes callbacks that fill its Outcome under the mutex, and blocks until the answer
 * arrives or a minute has passed. The order list records events and the answer as they come in.
 */
#include "commands/support/call.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>

#include "base/json_text.hpp"
#include "commands/command_runner.hpp"

namespace korvi::commands::testing {

namespace {

struct Waiter {
  std::mutex mutex;
  std::condition_variable cv;
  Outcome outcome;
};

Reply reply_into(const std::shared_ptr<Waiter>& w) {
  // The callback shares ownership of the Waiter, so an answer that comes after the timeout still
  // has somewhere to go.
  return [w](Answer a) {
    std::lock_guard lock(w->mutex);
    w->outcome.answered = true;
    w->outcome.answer = std::move(a);
    w->outcome.order.push_back("answer");
    w->outcome.answer_thread = std::this_thread::get_id();
    w->cv.notify_all();
  };
}

EventSink events_into(const std::shared_ptr<Waiter>& w) {
  return [w](const std::string& event, const std::string& payload) {
    std::lock_guard lock(w->mutex);
    w->outcome.events.emplace_back(event, payload);
    w->outcome.order.push_back("event:" + event);
  };
}

Outcome wait_for(const std::shared_ptr<Waiter>& w) {
  std::unique_lock lock(w->mutex);
  // The predicate covers an answer given before the wait begins, as when the command runs on the
  // calling thread.
  w->cv.wait_for(lock, std::chrono::minutes(1), [&] { return w->outcome.answered; });
  EXPECT_TRUE(w->outcome.answered) << "the call was never answered";
  // Copied while the lock is held; events that arrive later are not in the result.
  return w->outcome;
}

}  // namespace

json::Value parse(std::string_view json_text) {
  auto parsed = json::parse_json(json_text);
  EXPECT_TRUE(parsed.ok()) << json_text << ": " << (parsed.ok() ? "" : parsed.error());
  return parsed.ok() ? parsed.value() : json::Value();
}

Outcome call(std::string_view name, std::string_view args_json) {
  auto w = std::make_shared<Waiter>();
  invoke(name, parse(args_json), reply_into(w), events_into(w));
  return wait_for(w);
}

Outcome call_with_bytes_payload(std::string_view name) {
  auto w = std::make_shared<Waiter>();
  invoke_with_bytes_payload(name, reply_into(w), events_into(w));
  return wait_for(w);
}

Outcome call_row(const CommandRow& row, std::string_view args_json, TaskRuntime* runtime) {
  auto w = std::make_shared<Waiter>();
  run_command_row(row, parse(args_json), false, reply_into(w), events_into(w), runtime);
  return wait_for(w);
}

std::string error_text(const Answer& answer) {
  EXPECT_FALSE(answer.ok) << answer.json;
  auto parsed = json::parse_json(answer.json);
  EXPECT_TRUE(parsed.ok() && parsed.value().is_string()) << answer.json;
  // Falls back to the raw answer so that the caller's comparison shows it.
  return parsed.ok() && parsed.value().is_string() ? parsed.value().as_string() : answer.json;
}

}  // namespace korvi::commands::testing
