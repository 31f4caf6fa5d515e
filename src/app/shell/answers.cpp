/*
 * Builds command answers whose text is already JSON and wraps them in the envelope the page reads.
 * Success and failure both pass through the JSON writer here, so the envelope can paste the text
 * in unquoted.
 */
#include "app/shell/answers.hpp"

#include "base/json_text.hpp"

namespace korvi::app {

commands::Answer ok_answer(const json::Value& value) {
  return commands::Answer{true, json::json_to_compact_string(value)};
}

// The plain text becomes a JSON string, so quotes and line breaks in it arrive escaped.
commands::Answer error_answer(std::string_view text) {
  return commands::Answer{false, json::json_to_compact_string(json::Value(text))};
}

commands::Answer answer_from(const Result<json::Value>& result) {
  return result.ok() ? ok_answer(result.value()) : error_answer(result.error());
}

std::string command_not_found(std::string_view full_name) {
  return "Command " + std::string(full_name) + " not found";
}

std::string bridge_envelope(const commands::Answer& answer) {
  // An empty answer text would make the envelope unreadable; null stands in.
  const std::string& body = answer.json.empty() ? std::string("null") : answer.json;
  // With ok false and the text "no" in JSON quotes, the page gets {"ok":false,"error":"no"}.
  if (answer.ok) return "{\"ok\":true,\"value\":" + body + "}";
  return "{\"ok\":false,\"error\":" + body + "}";
}

}  // namespace korvi::app
