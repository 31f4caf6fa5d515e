// The generic reader and the two writers: syntax faults with their positions,
// number kinds, key order, string escapes and the float layout.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "base/json_text.hpp"
#include "base/json_write.hpp"

namespace korvi::json {
namespace {

// Owned strings, because some cases are built at run time, such as a 1 followed by 400 zeros.
struct SyntaxCase {
  std::string text;
  std::string error;
};

class SyntaxFaults : public ::testing::TestWithParam<SyntaxCase> {};

TEST_P(SyntaxFaults, GiveTheMessageAndPosition) {
  const auto& c = GetParam();
  auto r = parse_json(c.text);
  ASSERT_FALSE(r.ok()) << c.text;
  EXPECT_EQ(r.error(), c.error) << c.text;
}

INSTANTIATE_TEST_SUITE_P(
    Reader, SyntaxFaults,
    ::testing::Values(
        SyntaxCase{"", "EOF while parsing a value at line 1 column 0"},
        SyntaxCase{"  \n\t ", "EOF while parsing a value at line 2 column 2"},
        SyntaxCase{"\xEF\xBB\xBF{}", "expected value at line 1 column 1"},
        SyntaxCase{"[1,]", "trailing comma at line 1 column 4"},
        SyntaxCase{"{\"a\":1,}", "trailing comma at line 1 column 8"},
        SyntaxCase{"[1", "EOF while parsing a list at line 1 column 2"},
        SyntaxCase{"[1,", "EOF while parsing a value at line 1 column 3"},
        SyntaxCase{"{\"a\":1", "EOF while parsing an object at line 1 column 6"},
        SyntaxCase{"{", "EOF while parsing an object at line 1 column 1"},
        SyntaxCase{"\"abc", "EOF while parsing a string at line 1 column 4"},
        SyntaxCase{"{\"a\" 1}", "expected `:` at line 1 column 6"},
        SyntaxCase{"[1 2]", "expected `,` or `]` at line 1 column 4"},
        SyntaxCase{"{\"a\":1 \"b\":2}", "expected `,` or `}` at line 1 column 8"},
        SyntaxCase{"nul", "EOF while parsing a value at line 1 column 3"},
        SyntaxCase{"nulL", "expected ident at line 1 column 4"},
        SyntaxCase{"[tru e]", "expected ident at line 1 column 5"},
        SyntaxCase{"x", "expected value at line 1 column 1"},
        SyntaxCase{"[1,\n  +2]", "expected value at line 2 column 3"},
        SyntaxCase{"{1:2}", "key must be a string at line 1 column 2"},
        SyntaxCase{"\"a\\qb\"", "invalid escape at line 1 column 4"},
        SyntaxCase{"\"\\u12g4\"", "invalid escape at line 1 column 6"},
        SyntaxCase{"-", "invalid number at line 1 column 1"},
        SyntaxCase{"01", "invalid number at line 1 column 2"},
        SyntaxCase{"1.", "invalid number at line 1 column 2"},
        SyntaxCase{"1.e5", "invalid number at line 1 column 3"},
        SyntaxCase{"[1e]", "invalid number at line 1 column 4"},
        SyntaxCase{"1e400", "number out of range at line 1 column 5"},
        SyntaxCase{"-1e400", "number out of range at line 1 column 6"},
        SyntaxCase{"1" + std::string(400, '0'), "number out of range at line 1 column 401"},
        SyntaxCase{"0.001e312", "number out of range at line 1 column 9"},
        SyntaxCase{
            "\"a\tb\"",
            "control character (\\u0000-\\u001F) found while parsing a string at line 1 column 3"},
        SyntaxCase{"\"\\udc00\"", "invalid unicode code point at line 1 column 7"},
        SyntaxCase{"\"\\ud800x\"", "lone leading surrogate in hex escape at line 1 column 8"},
        SyntaxCase{"\"\\ud800\\n\"", "unexpected end of hex escape at line 1 column 9"},
        SyntaxCase{"\"\\ud800\\u0041\"", "invalid unicode code point at line 1 column 13"},
        SyntaxCase{"\"\xC3\x28\"", "invalid unicode code point at line 1 column 3"},
        SyntaxCase{"\"\xED\xA0\x80\"", "invalid unicode code point at line 1 column 3"},
        SyntaxCase{"\"\xFF\"", "invalid unicode code point at line 1 column 2"},
        SyntaxCase{"\"\xE2\x82", "EOF while parsing a string at line 1 column 3"},
        SyntaxCase{"{} x", "trailing characters at line 1 column 4"},
        SyntaxCase{"1 2", "trailing characters at line 1 column 3"},
        SyntaxCase{std::string(128, '['), "recursion limit exceeded at line 1 column 128"},
        SyntaxCase{"{\n  \"a\": [\r\n    1,\n    ]\n}", "trailing comma at line 4 column 5"}));

TEST(Reader, NestingUpToTheLimitIsRead) {
  // 127 open lists is the deepest nesting accepted; the table above has the 128th bracket refused
  // at its own column.
  const std::string deep = std::string(127, '[') + std::string(127, ']');
  auto r = parse_json(deep);
  ASSERT_TRUE(r.ok()) << r.error();
  EXPECT_EQ(json_to_compact_string(*r), deep);
}

TEST(Reader, AFailedReadLeavesNothingForTheNext) {
  // Both texts break off with lists open and values already gathered. If any of that were carried
  // into the next call, the third result would hold stray numbers or lists.
  ASSERT_FALSE(parse_json("[[1,2],[3,").ok());
  ASSERT_FALSE(parse_json("[[1,2],[3,4],x]").ok());
  auto r = parse_json("[[5],[]]");
  ASSERT_TRUE(r.ok()) << r.error();
  EXPECT_EQ(json_to_compact_string(*r), "[[5],[]]");
}

TEST(Reader, NumbersKeepTheirKind) {
  struct Case {
    std::string text;
    Value::Kind kind;
    std::string written;
  };
  // Whole numbers stay integers while they fit 64 bits: 18446744073709551615 is 2^64 - 1 and
  // -9223372036854775808 is -2^63, and one step beyond either becomes a Float. A fraction or
  // exponent makes a Float even for a whole value, and so does "-0", as an integer cannot hold the
  // sign. Too small a number becomes zero, while too large a one is an error. The last case has
  // 401 digits but is worth 1e400 * 1e-390 = 1e10, so the range check must look at the value and
  // not the length.
  const Case cases[] = {
      {"7", Value::Kind::UInt, "7"},
      {"0", Value::Kind::UInt, "0"},
      {"18446744073709551615", Value::Kind::UInt, "18446744073709551615"},
      {"18446744073709551616", Value::Kind::Float, "1.8446744073709552e+19"},
      {"-5", Value::Kind::Int, "-5"},
      {"-9223372036854775808", Value::Kind::Int, "-9223372036854775808"},
      {"-9223372036854775809", Value::Kind::Float, "-9.223372036854776e+18"},
      {"-0", Value::Kind::Float, "-0.0"},
      {"1e2", Value::Kind::Float, "100.0"},
      {"2.50", Value::Kind::Float, "2.5"},
      {"2048.0", Value::Kind::Float, "2048.0"},
      {"1E-7", Value::Kind::Float, "1e-7"},
      {"1e-400", Value::Kind::Float, "0.0"},
      {"4.9e-324", Value::Kind::Float, "5e-324"},
      {"-1e-400", Value::Kind::Float, "-0.0"},
      {"0." + std::string(400, '0') + "1", Value::Kind::Float, "0.0"},
      {"0.0e999999", Value::Kind::Float, "0.0"},
      {"1" + std::string(400, '0') + "e-390", Value::Kind::Float, "10000000000.0"},
  };
  for (const auto& c : cases) {
    auto r = parse_json(c.text);
    ASSERT_TRUE(r.ok()) << c.text << ": " << r.error();
    EXPECT_EQ(r->kind(), c.kind) << c.text;
    EXPECT_EQ(json_to_compact_string(*r), c.written) << c.text;
  }
}

TEST(Reader, StringEscapesAreDecoded) {
  auto r = parse_json(R"("a\"b\\c\/d\b\f\n\r\t\u00e9\ud83d\ude00")");
  ASSERT_TRUE(r.ok()) << r.error();
  EXPECT_EQ(r->as_string(), "a\"b\\c/d\b\f\n\r\t\xC3\xA9\xF0\x9F\x98\x80");
}

TEST(Reader, RepeatedKeyKeepsTheLastAndKeysAreSorted) {
  // Keys sort by byte value, so "B" comes before "a", and "a" before "ab". The second "b" replaces
  // the first, leaving 3.
  auto r = parse_json(R"({"b":1,"a":2,"b":3,"B":4,"ab":5})");
  ASSERT_TRUE(r.ok()) << r.error();
  EXPECT_EQ(json_to_compact_string(*r), R"({"B":4,"a":2,"ab":5,"b":3})");
}

TEST(Writer, DocumentPrettyFormIsEightLines) {
  auto r = parse_json(R"({"type":"doc","content":[{"type":"paragraph"}]})");
  ASSERT_TRUE(r.ok());
  // The expected text has "content" first although the input gave "type" first, since a parsed
  // object writes its keys in sorted order.
  EXPECT_EQ(json_to_pretty_string(*r),
            "{\n"
            "  \"content\": [\n"
            "    {\n"
            "      \"type\": \"paragraph\"\n"
            "    }\n"
            "  ],\n"
            "  \"type\": \"doc\"\n"
            "}");
}

TEST(Writer, EmptyContainersAndScalarsInPrettyForm) {
  auto r = parse_json(R"({"list":[],"map":{},"n":null,"t":true,"f":false,"i":-3})");
  ASSERT_TRUE(r.ok());
  // Empty lists and maps stay on one line as [] and {}, with no line break inside.
  EXPECT_EQ(json_to_pretty_string(*r),
            "{\n  \"f\": false,\n  \"i\": -3,\n  \"list\": [],\n  \"map\": {},\n  \"n\": null,\n  "
            "\"t\": true\n}");
  EXPECT_EQ(json_to_pretty_string(Value::array()), "[]");
  EXPECT_EQ(json_to_pretty_string(Value("x")), "\"x\"");
}

TEST(Writer, StringsAreEscapedOnlyWhereNeeded) {
  std::string out;
  append_json_string(out,
                     std::string("q\" b\\ \b\t\n\f\r \x01\x1f\x7f /") + "\xC3\xA9\xE2\x80\x94");
  EXPECT_EQ(out, "\"q\\\" b\\\\ \\b\\t\\n\\f\\r \\u0001\\u001f\x7f /\xC3\xA9\xE2\x80\x94\"");
  std::string nul;
  // The explicit length is needed: measured as a C string, this text would be empty.
  append_json_string(nul, std::string_view("\0", 1));
  EXPECT_EQ(nul, "\"\\u0000\"");
}

TEST(Writer, FloatLayout) {
  struct Case {
    double value;
    const char* written;
  };
  // Plain digits are used from 0.00001 up to just below 1e16, and exponents outside that range;
  // 9999999999999998.0 is the last double before the switch. A whole value keeps ".0", so it reads
  // back as a Float and not as an integer. NaN and the infinities have no JSON number and are
  // written as null.
  const Case cases[] = {
      {0.0, "0.0"},
      {-0.0, "-0.0"},
      {1.0, "1.0"},
      {0.5, "0.5"},
      {150.0, "150.0"},
      {0.00001, "0.00001"},
      {0.000001, "1e-6"},
      {0.0000015, "1.5e-6"},
      {1e-7, "1e-7"},
      {1e16, "1e+16"},
      {1.5e17, "1.5e+17"},
      {9999999999999998.0, "9999999999999998.0"},
      {123.456, "123.456"},
      {-2.5, "-2.5"},
      {0.1 + 0.2, "0.30000000000000004"},
      {std::numeric_limits<double>::max(), "1.7976931348623157e+308"},
      {std::numeric_limits<double>::quiet_NaN(), "null"},
      {std::numeric_limits<double>::infinity(), "null"},
      {-std::numeric_limits<double>::infinity(), "null"},
  };
  for (const auto& c : cases) EXPECT_EQ(format_float(c.value), c.written) << c.written;
}

TEST(Writer, FloatsReadBackExactly) {
  // The set includes values that need many digits, such as 1/3, and the extremes
  // 2.2250738585072014e-308 (smallest normal double) and 5e-324 (smallest of all).
  const double values[] = {0.1,    1.0 / 3,       2.2250738585072014e-308,
                           5e-324, 123456789.125, 6.02214076e23};
  for (double v : values) {
    auto r = parse_json(format_float(v));
    ASSERT_TRUE(r.ok()) << format_float(v);
    // Compared exactly, not within a tolerance: the written digits must lead back to the same
    // double.
    EXPECT_EQ(r->as_number(), v) << format_float(v);
  }
}

TEST(Writer, RecordWriterLayout) {
  // A record with a nested record, an empty list, a list and a document.
  auto doc = parse_json(R"({"type":"doc"})");
  ASSERT_TRUE(doc.ok());
  // The same calls serve both forms, so code that writes a record need not know which one it is
  // producing. Fields come out in the order of the calls, unlike the sorted keys of a parsed
  // Value.
  for (auto form : {Writer::Form::Pretty, Writer::Form::Compact}) {
    Writer w(form);
    w.begin_object();
    w.field_string("id", "n1");
    w.key("author");
    w.begin_object();
    w.field_string("name", "A");
    w.end_object();
    w.key("tags");
    w.begin_array();
    w.end_array();
    w.key("list");
    w.begin_array();
    // A list value is announced by element(), as an object's value is by key().
    w.element();
    w.string("x");
    w.end_array();
    // The parsed document is written inside the open record, so its pretty lines must be indented
    // from the record's depth and not from the margin.
    write_document_field(w, "content", *doc);
    w.key("empty");
    w.begin_object();
    // The first call closes "empty", which must come out as {} with no line break, and the second
    // closes the record itself.
    end_pretty_object(w);
    end_pretty_object(w);
    if (form == Writer::Form::Pretty) {
      EXPECT_EQ(
          w.text(),
          "{\n  \"id\": \"n1\",\n  \"author\": {\n    \"name\": \"A\"\n  },\n  \"tags\": [],\n"
          "  \"list\": [\n    \"x\"\n  ],\n  \"content\": {\n    \"type\": \"doc\"\n  },\n"
          "  \"empty\": {}\n}");
    } else {
      EXPECT_EQ(
          w.text(),
          R"({"id":"n1","author":{"name":"A"},"tags":[],"list":["x"],"content":{"type":"doc"},"empty":{}})");
    }
  }
}

}  // namespace
}  // namespace korvi::json
