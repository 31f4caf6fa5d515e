/*
 * Keeps the real reply in shared state behind the returned function, so all copies of it share one
 * answered flag and the error goes out only when the last copy is gone.
 */
#include "app/shell/reply_once.hpp"

#include <atomic>
#include <memory>
#include <utility>

#include "commands/answer.hpp"

namespace korvi::app {

namespace {

struct OnceState {
  std::string command;
  commands::Reply deliver;
  std::atomic<bool> answered{false};

  void answer(commands::Answer a) {
    // Setting the flag and reading its old value is one step, so two racing threads cannot both
    // deliver.
    if (answered.exchange(true)) return;
    deliver(std::move(a));
  }
  ~OnceState() {
    if (!answered.load()) {
      answered = true;
      deliver(commands::answer_error(command_dropped(command)));
    }
  }
};

}  // namespace

std::string command_dropped(std::string_view command) {
  return "Command " + std::string(command) + " ended without an answer";
}

commands::Reply reply_once(std::string command, commands::Reply deliver) {
  auto state = std::make_shared<OnceState>();
  state->command = std::move(command);
  state->deliver = std::move(deliver);
  return [state](commands::Answer a) { state->answer(std::move(a)); };
}

}  // namespace korvi::app
