#pragma once
// Building the answers that travel back over the bridge.
#include <string>
#include <string_view>

#include "base/json_value.hpp"
#include "base/result.hpp"
#include "commands/dispatch.hpp"

namespace korvi::app {

commands::Answer ok_answer(const json::Value& value);
commands::Answer error_answer(std::string_view text);
// The value or the error of `result`.
commands::Answer answer_from(const Result<json::Value>& result);

// "Command {} not found", the answer to a name that nothing handles.
std::string command_not_found(std::string_view full_name);

// The page's view of an answer: one JSON text {"ok":true,"value":…} or
// {"ok":false,"error":…}. The page's invoke resolves with the value and
// rejects with the error as it stands (a plain string for every error).
std::string bridge_envelope(const commands::Answer& answer);

}  // namespace korvi::app
