#include "commands/answer.hpp"

#include <utility>

#include "base/files.hpp"

namespace korvi::commands {

std::string json_string_literal(std::string_view text) {
  return json::json_to_compact_string(json::Value(text));
}

Answer answer_success(std::string compact_json) { return Answer{true, std::move(compact_json)}; }

// An error text may carry bytes that are no UTF-8 (a command name or a file
// name as sent); the answer must stay valid JSON text, so they become U+FFFD.
Answer answer_error(std::string_view text) {
  return Answer{false, json_string_literal(to_valid_utf8(text))};
}

std::string answer_json(const json::Value& value) { return json::json_to_compact_string(value); }

std::string answer_json(const std::string& text) { return json_string_literal(text); }

std::string answer_json(bool flag) { return flag ? "true" : "false"; }

std::string answer_json(std::uint32_t count) { return std::to_string(count); }

std::string answer_json(std::uint64_t count) { return std::to_string(count); }

std::string bridge_envelope(const Answer& answer) {
  // An empty answer text would make the envelope unreadable; null stands in.
  const std::string_view body = answer.json.empty() ? std::string_view("null") : answer.json;
  const std::string_view head = answer.ok ? R"({"ok":true,"value":)" : R"({"ok":false,"error":)";
  // Made in one piece: a library's listing runs to megabytes, and each
  // growth of the text would copy it again into fresh memory.
  std::string text;
  text.reserve(head.size() + body.size() + 1);
  text.append(head).append(body).push_back('}');
  return text;
}

}  // namespace korvi::commands
