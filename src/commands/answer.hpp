#pragma once
// Turning an operation's outcome into the one answer of a call: the result's
// compact JSON, null for nothing, or the error text as one JSON string; and
// the answer as the page's bridge carries it.
#include <concepts>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "base/json_text.hpp"
#include "base/json_value.hpp"
#include "base/result.hpp"
#include "commands/dispatch.hpp"

namespace korvi::commands {

// A text as a JSON string literal, escaped the way every answer is written.
std::string json_string_literal(std::string_view text);

// Success carrying `compact_json`.
Answer answer_success(std::string compact_json);
// Rejection carrying `text` as a JSON string, unchanged.
Answer answer_error(std::string_view text);

// The compact JSON of a result, by its kind. Records are written by their own
// writer (`to_compact_json`, found next to the record); lists element by
// element; a missing optional result as null.
std::string answer_json(const json::Value& value);
std::string answer_json(const std::string& text);
std::string answer_json(bool flag);
std::string answer_json(std::uint32_t count);
std::string answer_json(std::uint64_t count);

template <class T>
std::string answer_json(const std::optional<T>& maybe);
template <class T>
std::string answer_json(const std::vector<T>& items);

template <class T>
concept HasCompactWriter = requires(const T& t) {
  { to_compact_json(t) } -> std::convertible_to<std::string>;
};

template <HasCompactWriter T>
std::string answer_json(const T& record) {
  return to_compact_json(record);
}

template <class T>
std::string answer_json(const std::optional<T>& maybe) {
  return maybe ? answer_json(*maybe) : std::string("null");
}

template <class T>
std::string answer_json(const std::vector<T>& items) {
  std::string out = "[";
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (i) out += ',';
    out += answer_json(items[i]);
  }
  out += ']';
  return out;
}

// Success carrying the compact JSON of `value`.
template <class T>
Answer answer_value(const T& value) {
  return answer_success(answer_json(value));
}

// The answer of an operation that returns a value or an error text.
template <class T>
Answer answer_from(const Result<T>& outcome) {
  if (!outcome.ok()) return answer_error(outcome.error());
  return answer_success(answer_json(outcome.value()));
}

// The answer of an operation that returns nothing or an error text.
inline Answer answer_from(const Status& outcome) {
  if (!outcome.ok()) return answer_error(outcome.error());
  return answer_success("null");
}

// The page's view of an answer: one JSON text {"ok":true,"value":…} or
// {"ok":false,"error":…}. The page's invoke resolves with the value and
// rejects with the error as it stands (a plain string for every error).
std::string bridge_envelope(const Answer& answer);

}  // namespace korvi::commands
