/*
 * Turns a JSON value into a plain string, unsigned integer or list of strings, or into an error
 * text that says what was found and what was wanted. Each reader tests the kind before it calls
 * the matching accessor and converts nothing between kinds, so the string "5" is refused as a u64.
 */
#include "commands/argument_values.hpp"

#include <string_view>

#include "model/json_write.hpp"

namespace korvi::commands {

namespace {

// How a fault describes the value it found.
std::string found_text(const json::Value& v) {
  switch (v.kind()) {
    case json::Value::Kind::Null: return "null";
    case json::Value::Kind::Bool: return std::string("boolean `") + (v.as_bool() ? "true" : "false") + "`";
    case json::Value::Kind::UInt: return "integer `" + std::to_string(v.as_u64()) + "`";
    case json::Value::Kind::Int: return "integer `" + std::to_string(v.as_i64()) + "`";
    case json::Value::Kind::Float: return "floating point `" + json::format_float(v.as_float()) + "`";
    case json::Value::Kind::String: {
      std::string out = "string \"";
      for (char c : v.as_string()) {
        // Only quotes and backslashes are escaped: a"b is shown as "a\"b", while a line break goes
        // into the text unchanged.
        if (c == '"' || c == '\\') out += '\\';
        out += c;
      }
      out += '"';
      return out;
    }
    case json::Value::Kind::List: return "sequence";
    case json::Value::Kind::Map: return "map";
  }
  return "value";
}

Error invalid_type(const json::Value& found, std::string_view expected) {
  return fail("invalid type: " + found_text(found) + ", expected " + std::string(expected));
}

}  // namespace

Result<std::string> string_from_value(const json::Value& value) {
  if (!value.is_string()) return invalid_type(value, "a string");
  return value.as_string();
}

Result<std::uint64_t> unsigned_from_value(const json::Value& value) {
  if (value.is_u64()) return value.as_u64();
  // Reached only after the u64 test has failed, so the integer is of the right type but out of
  // range: -3 gives "invalid value: integer `-3`, expected u64", whereas a string gives "invalid
  // type".
  if (value.is_i64()) return fail("invalid value: " + found_text(value) + ", expected u64");
  return invalid_type(value, "u64");
}

Result<std::vector<std::string>> string_list_from_value(const json::Value& value) {
  if (!value.is_array()) return invalid_type(value, "a sequence");
  std::vector<std::string> out;
  out.reserve(value.as_array().size());
  for (const auto& element : value.as_array()) {
    // The first element that is no string ends the read and drops what was copied so far. The
    // fault shows the element, not its position: ["a", 7] gives "invalid type: integer `7`,
    // expected a string".
    if (!element.is_string()) return invalid_type(element, "a string");
    out.push_back(element.as_string());
  }
  return out;
}

}  // namespace korvi::commands
