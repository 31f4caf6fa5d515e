#pragma once
// JSON text: reading text into a generic value, and writing a generic value in
// the compact form (command answers) and the pretty form (files).
#include <string>
#include <string_view>

#include "base/json_value.hpp"
#include "base/result.hpp"

namespace korvi::json {

// Reads one JSON value from text; the error is the reader's message with
// " at line L column C" appended.
Result<Value> parse_json(std::string_view text);

// No whitespace outside strings; object keys in byte order.
std::string json_to_compact_string(const Value& value);

// Two-space indentation, object keys in byte order, no final line break.
std::string json_to_pretty_string(const Value& value);

}  // namespace korvi::json
