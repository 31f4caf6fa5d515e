// The shared record reading: the same faults met in a file's text and in a
// command's value, and the single-value readers of command arguments.
#include <gtest/gtest.h>

#include "base/json_read.hpp"
#include "model/llm_config.hpp"
#include "support/files.hpp"
#include "support/json_values.hpp"

namespace korvi {
namespace {

using testing::value_of;

// Pins the outcome of reading one record in two ways, from text and from an already parsed value,
// and then the small readers for single argument values. The struct carries one JSON text with
// both expected outcomes; the test gives that text to llm_config_from_json directly and, through
// value_of, to llm_config_from_value. The text reader meets members as written and names line and
// column. The value reader meets them in key order, with repeated keys already merged, and has no
// position to give.
struct Difference {
  const char* what;
  const char* json;
  std::string from_text;
  // Empty means that the value form reads without error. The test then expects the model "b", so
  // an empty entry fits only a case whose last model is "b".
  std::string from_value;
};

TEST(RecordReading, TextAndValueDiffer) {
  // In the first case the text reader stops at model, whose 5 is in column 10, while the value
  // reader meets apiKey first because a sorts before m. In the list the sixth element, the 2 in
  // column 23, is left over; the value reader names the whole length, 6. The missing key is
  // noticed only at the closing brace, column 33.
  const Difference cases[] = {
      {"members in text order / in key order", R"({"model":5,"apiKey":7})",
       "invalid type: integer `5`, expected a string at line 1 column 10",
       "invalid type: integer `7`, expected a string"},
      {"a key given twice", R"({"provider":"custom","apiKey":"","model":"a","model":"b"})",
       "duplicate field `model` at line 1 column 52", ""},
      {"elements left over", R"(["openai","","m","",1,2])",
       "trailing characters at line 1 column 23",
       "invalid length 6, expected fewer elements in array"},
      {"an enumeration of another type", R"({"provider":3})", "expected value at line 1 column 13",
       "invalid type: integer `3`, expected string or map"},
      {"an enumeration object of two members", R"({"provider":{"openai":null,"custom":null}})",
       "expected value at line 1 column 27", "invalid value: map, expected map with a single key"},
      {"a missing key", R"({"provider":"openai","apiKey":""})",
       "missing field `model` at line 1 column 33", "missing field `model`"},
  };
  for (const auto& c : cases) {
    auto text = llm_config_from_json(c.json);
    auto value = llm_config_from_value(value_of(c.json));
    ASSERT_FALSE(text.ok()) << c.what;
    EXPECT_EQ(text.error(), c.from_text) << c.what;
    if (c.from_value.empty()) {
      ASSERT_TRUE(value.ok()) << c.what << ": " << value.error();
      EXPECT_EQ(value->model, "b");
    } else {
      ASSERT_FALSE(value.ok()) << c.what;
      EXPECT_EQ(value.error(), c.from_value) << c.what;
    }
  }
}

TEST(ArgumentValues, SingleValueReaders) {
  EXPECT_EQ(json::string_from_value(value_of(R"("")")).value(), "");
  EXPECT_EQ(json::string_from_value(value_of("null")).error(),
            "invalid type: null, expected a string");
  EXPECT_FALSE(json::optional_string_from_value(value_of("null")).value().has_value());
  EXPECT_EQ(json::optional_string_from_value(value_of("[]")).error(),
            "invalid type: sequence, expected a string");
  EXPECT_EQ(json::bool_from_value(value_of("1")).error(),
            "invalid type: integer `1`, expected a boolean");
  // 4294967296 is 2^32, one above the u32 range. An integer out of range is an invalid value;
  // anything that is not an integer is an invalid type.
  EXPECT_EQ(json::u32_from_value(value_of("4294967296")).error(),
            "invalid value: integer `4294967296`, expected u32");
  EXPECT_EQ(json::i32_from_value(value_of("-2147483648")).value(), -2147483648);

  EXPECT_EQ(json::optional_u64_from_value(value_of("18446744073709551615")).value(),
            18446744073709551615ull);
  // null gives an empty optional, whereas the 0 below is a value that is present.
  EXPECT_FALSE(json::optional_u64_from_value(value_of("null")).value().has_value());
  EXPECT_EQ(json::optional_u64_from_value(value_of("0")).value(), 0u);
  EXPECT_EQ(json::optional_u64_from_value(value_of("-1")).error(),
            "invalid value: integer `-1`, expected u64");
  EXPECT_EQ(json::optional_u64_from_value(value_of("2.5")).error(),
            "invalid type: floating point `2.5`, expected u64");
  // 2^64 does not fit an unsigned 64-bit integer and arrives as a floating-point number, so the
  // fault is one of type and shows rounded digits.
  EXPECT_EQ(json::optional_u64_from_value(value_of("18446744073709551616")).error(),
            "invalid type: floating point `1.8446744073709552e+19`, expected u64");
  EXPECT_EQ(json::optional_u64_from_value(value_of(R"("3")")).error(),
            "invalid type: string \"3\", expected u64");

  EXPECT_TRUE(json::string_list_from_value(value_of("[]")).value().empty());
  // One bad element fails the whole list, and the message describes that element without its
  // index.
  EXPECT_EQ(json::string_list_from_value(value_of(R"(["a",2])")).error(),
            "invalid type: integer `2`, expected a string");
  EXPECT_EQ(json::string_list_from_value(value_of("null")).error(),
            "invalid type: null, expected a sequence");
}

TEST(ArgumentValues, FoundTextsOfStrings) {
  EXPECT_EQ(json::found_text(json::Value(R"(say "hi" \ now)")), R"(string "say \"hi\" \\ now")");
  EXPECT_EQ(json::found_text(json::Value("a\nb")), R"(string "a\nb")");
  EXPECT_EQ(json::found_text(json::Value(false)), "boolean `false`");
  EXPECT_EQ(json::found_text(json::Value(-3)), "integer `-3`");
  // 1e2 is a double, so the .0 stays and tells it apart from the integer 100.
  EXPECT_EQ(json::found_text(json::Value(1e2)), "floating point `100.0`");
  EXPECT_EQ(json::found_text(json::Value::object()), "map");
}

TEST(ArgumentValues, VariantLists) {
  const std::array<std::string_view, 3> three = {"a", "b", "c"};
  const std::array<std::string_view, 2> two = {"a", "b"};
  const std::array<std::string_view, 1> one = {"a"};
  // The wording depends on the count: "one of" with commas for three names, "or" for two, the bare
  // name for one.
  EXPECT_EQ(json::variant_list(three), "one of `a`, `b`, `c`");
  EXPECT_EQ(json::variant_list(two), "`a` or `b`");
  EXPECT_EQ(json::variant_list(one), "`a`");
}

}  // namespace
}  // namespace korvi
