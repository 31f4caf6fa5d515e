#include "base/json_text.hpp"

#include "base/json_text_reader.hpp"
#include "base/json_write.hpp"

namespace korvi::json {

Result<Value> parse_json(std::string_view text) {
  TextReader reader(text);
  // Built in place: the value is read straight into the result.
  Result<Value> result{Value{}};
  if (!reader.read_value(result.value()) || !reader.expect_end()) return fail(reader.error());
  return result;
}

std::string json_to_compact_string(const Value& value) {
  std::string out;
  append_value(out, value, false);
  return out;
}

std::string json_to_pretty_string(const Value& value) {
  std::string out;
  append_value(out, value, true);
  return out;
}

}  // namespace korvi::json
