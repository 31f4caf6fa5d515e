#pragma once
// Small helpers shared by the data model's tests.
#include <fstream>
#include <sstream>
#include <string>

#include "base/json_text.hpp"
#include "base/json_value.hpp"

namespace korvi::testing {

inline std::string read_fixture(const std::string& name) {
  std::ifstream in(std::string(KORVI_TEST_FIXTURES) + "/" + name, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// A generic value from JSON text that the test knows to be well-formed.
inline json::Value value_of(std::string_view text) {
  auto r = json::parse_json(text);
  return r.ok() ? std::move(r).value() : json::Value("unparsable test input");
}

}  // namespace korvi::testing
