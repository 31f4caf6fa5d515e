#pragma once
// JSON values for tests, from text the test knows to be well-formed.
#include <gtest/gtest.h>

#include <string_view>

#include "base/json_text.hpp"
#include "base/json_value.hpp"

namespace korvi::testing {

// The value of `text`; a text that does not parse fails the test.
inline json::Value value_of(std::string_view text) {
  auto v = json::parse_json(text);
  EXPECT_TRUE(v.ok()) << (v.ok() ? "" : v.error()) << " in " << text;
  return v.ok() ? std::move(v).value() : json::Value("unparsable test input");
}

}  // namespace korvi::testing
