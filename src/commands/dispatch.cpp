/*
 * Finds a command's row by name and hands the call to the runner. The public entries differ in the
 * payload they pass and in who answers an unknown name.
 */
#include "commands/dispatch.hpp"

#include "base/shown_text.hpp"
#include "commands/answer.hpp"
#include "commands/command_runner.hpp"
#include "commands/command_table.hpp"

namespace korvi::commands {

namespace {

// Takes the reply and the sink by reference and moves from them only once a row is found. After
// false the caller still holds a usable reply for its "not found" answer.
bool dispatch(std::string_view name, const json::Value& args, bool bytes_payload, Reply& reply,
              EventSink& events) {
  const CommandRow* row = find_command(name);
  if (row == nullptr) return false;
  run_command_row(*row, args, bytes_payload, std::move(reply), std::move(events));
  return true;
}

}  // namespace

std::string command_not_found_message(std::string_view name) {
  // The name is the page's text: a huge one is shown by its start.
  std::string text = "Command ";
  text += shown_value(name);
  text += " not found";
  return text;
}

bool invoke_handler(std::string_view name, const json::Value& args, Reply reply, EventSink events) {
  return dispatch(name, args, false, reply, events);
}

void invoke(std::string_view name, const json::Value& args, Reply reply, EventSink events) {
  if (!dispatch(name, args, false, reply, events))
    reply(answer_error(command_not_found_message(name)));
}

void invoke_with_bytes_payload(std::string_view name, Reply reply, EventSink events) {
  // Only fills the parameter: with the bytes flag set, the runner does not read the value.
  static const json::Value none;
  if (!dispatch(name, none, true, reply, events))
    reply(answer_error(command_not_found_message(name)));
}

}  // namespace korvi::commands
