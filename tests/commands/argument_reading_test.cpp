// How a command reads its arguments: the kinds, absent versus null, the exact
// fault texts, the order of reading, and that no fault reaches the operation.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/json_text.hpp"
#include "commands/answer.hpp"
#include "commands/command_row.hpp"
#include "commands/support/call.hpp"

namespace korvi::commands {
namespace {

using testing::call_row;
using testing::error_text;

// What an operation of a test row was called with.
struct Seen {
  // Tells an operation that ran once from one that never ran, which the answer alone cannot show.
  int calls = 0;
  std::string value;  // a description of the arguments
};

// The quotes keep an empty string, described as "", apart from an absent one, described as none
// without quotes.
std::string describe(const std::string& s) { return json_string_literal(s); }
std::string describe(const std::optional<std::string>& s) { return s ? describe(*s) : "none"; }
// Decimal text holds the full unsigned 64-bit range exactly, up to 18446744073709551615.
std::string describe(const std::optional<std::uint64_t>& n) {
  return n ? std::to_string(*n) : "none";
}
std::string describe(const json::Value& v) { return json::json_to_compact_string(v); }
std::string describe(const std::vector<std::string>& list) {
  std::string out = "[";
  // The size test places the commas: before the first item the text is just "[", of length 1, so
  // none is added; after "b" it has length 4, so the next item gets one. An empty list gives "[]".
  for (const auto& s : list) out += (out.size() > 1 ? "," : "") + describe(s);
  return out + "]";
}

// A main-thread row named "probe" with the one argument `kind` whose
// operation notes what it received.
template <class Kind>
CommandRow probe(Kind kind, const std::shared_ptr<Seen>& seen) {
  // The lambda holds its own shared pointer, so the record lives as long as the row does. Its
  // parameter type comes from the kind, and that type selects the describe overload. The empty
  // Status is answered as null.
  return main_row(
      "probe",
      [seen](typename Kind::type v) {
        ++seen->calls;
        seen->value = describe(v);
        return Status{};
      },
      kind);
}

// One line of a table. reaches_operation decides how expected is read: as the description of the
// value received, or as the complete error text.
struct Case {
  const char* args;
  const char* expected;  // the description passed on, or the whole rejection text
  bool reaches_operation;
};

// Runs each case through a new row and a new record, so the call count starts at zero every time.
// An accepted case must run the operation exactly once with the expected value; a rejected one
// must not run it at all.
template <class Kind>
void check_cases(Kind kind, const std::vector<Case>& cases) {
  for (const auto& c : cases) {
    // Adds the argument text to any failure message, since all cases fail on the same lines.
    SCOPED_TRACE(c.args);
    auto seen = std::make_shared<Seen>();
    auto outcome = call_row(probe(kind, seen), c.args);
    if (c.reaches_operation) {
      EXPECT_TRUE(outcome.answer.ok) << outcome.answer.json;
      EXPECT_EQ(outcome.answer.json, "null");
      EXPECT_EQ(seen->calls, 1);
      EXPECT_EQ(seen->value, c.expected);
    } else {
      EXPECT_EQ(error_text(outcome.answer), c.expected);
      EXPECT_EQ(seen->calls, 0) << "the operation ran after an argument fault";
    }
  }
}

// Strings arrive untrimmed and may be empty, and keys that the row does not declare are ignored.
// Key matching is case-sensitive, so "S" leaves s missing. Arguments that are not an object are
// also reported as a missing key, while a null is present and so is a type fault. Numbers and
// booleans are not converted to text.
TEST(ArgumentKinds, String) {
  check_cases(
      StringArg{"s"},
      {
          {R"({"s":"abc"})", R"("abc")", true},
          {R"({"s":""})", R"("")", true},
          {R"({"s":"  kept as sent \n"})", R"("  kept as sent \n")", true},
          {R"({"s":"x","unread":{"deep":[1,{"a":null}]}})", R"("x")", true},
          {R"({})", "invalid args `s` for command `probe`: command probe missing required key s",
           false},
          {R"({"S":"x"})",
           "invalid args `s` for command `probe`: command probe missing required key s", false},
          {R"([])", "invalid args `s` for command `probe`: command probe missing required key s",
           false},
          {R"("s")", "invalid args `s` for command `probe`: command probe missing required key s",
           false},
          {R"({"s":null})",
           "invalid args `s` for command `probe`: invalid type: null, expected a string", false},
          {R"({"s":5})",
           "invalid args `s` for command `probe`: invalid type: integer `5`, expected a string",
           false},
          {R"({"s":-5})",
           "invalid args `s` for command `probe`: invalid type: integer `-5`, expected a string",
           false},
          {R"({"s":2.5})",
           "invalid args `s` for command `probe`: invalid type: floating point `2.5`, expected a "
           "string",
           false},
          {R"({"s":true})",
           "invalid args `s` for command `probe`: invalid type: boolean `true`, expected a string",
           false},
          {R"({"s":["a"]})",
           "invalid args `s` for command `probe`: invalid type: sequence, expected a string",
           false},
          {R"({"s":{"a":1}})",
           "invalid args `s` for command `probe`: invalid type: map, expected a string", false},
      });
}

// Absent and null both arrive as no value, but an empty string remains a value. Being optional
// does not loosen the type: a number or boolean is still rejected, with the same wording as for a
// required string.
TEST(ArgumentKinds, OptionalString) {
  check_cases(
      OptionalStringArg{"o"},
      {
          {R"({})", "none", true},
          {R"({"o":null})", "none", true},
          {R"({"o":""})", R"("")", true},
          {R"({"o":"/some/path"})", R"("/some/path")", true},
          {R"({"o":7})",
           "invalid args `o` for command `probe`: invalid type: integer `7`, expected a string",
           false},
          {R"({"o":false})",
           "invalid args `o` for command `probe`: invalid type: boolean `false`, expected a string",
           false},
      });
}

TEST(ArgumentKinds, OptionalUnsignedInteger) {
  const char* pre = "invalid args `n` for command `probe`: ";
  // Returns an owning string. The table stores only const char pointers, so each text needs a
  // named object that outlives the check.
  auto err = [&](const char* detail) { return std::string(pre) + detail; };
  // The texts are built here once and kept alive for the table.
  static const std::string fraction = err("invalid type: floating point `2.5`, expected u64");
  // A number written with a decimal point counts as floating point even when it is whole, so 2.0
  // is refused where 2 is accepted.
  static const std::string whole_float = err("invalid type: floating point `2.0`, expected u64");
  // An exponent also makes the number floating point: 1e2 is reported as 100.0.
  static const std::string exponent = err("invalid type: floating point `100.0`, expected u64");
  // This text says "invalid value", not "invalid type": -1 is an integer, only outside the
  // unsigned range.
  static const std::string negative = err("invalid value: integer `-1`, expected u64");
  // Digits inside a string are not converted to a number.
  static const std::string text = err("invalid type: string \"3\", expected u64");
  // 18446744073709551616 is one more than the largest unsigned 64-bit value. It is read as
  // floating point, so the message shows the rounded form and not the digits sent.
  static const std::string beyond =
      err("invalid type: floating point `1.8446744073709552e+19`, expected u64");
  static const std::string boolean = err("invalid type: boolean `true`, expected u64");
  static const std::string list = err("invalid type: sequence, expected u64");
  check_cases(OptionalUnsignedArg{"n"},
              {
                  {R"({})", "none", true},
                  {R"({"n":null})", "none", true},
                  {R"({"n":0})", "0", true},
                  {R"({"n":2})", "2", true},
                  {R"({"n":18446744073709551615})", "18446744073709551615", true},
                  {R"({"n":2.5})", fraction.c_str(), false},
                  {R"({"n":2.0})", whole_float.c_str(), false},
                  {R"({"n":1e2})", exponent.c_str(), false},
                  {R"({"n":-1})", negative.c_str(), false},
                  {R"({"n":"3"})", text.c_str(), false},
                  {R"({"n":18446744073709551616})", beyond.c_str(), false},
                  {R"({"n":true})", boolean.c_str(), false},
                  {R"({"n":[1]})", list.c_str(), false},
              });
}

// Here null is a value and is passed on, so only a missing key is a fault. Object keys come out
// sorted, which is why content precedes type in the expected text, while array elements keep their
// order.
TEST(ArgumentKinds, AnyJsonTakesEveryValueButAbsence) {
  check_cases(
      AnyJsonArg{"content"},
      {
          {R"({"content":null})", "null", true},
          {R"({"content":{"type":"doc","content":[{"type":"paragraph"}]}})",
           R"({"content":[{"type":"paragraph"}],"type":"doc"})", true},
          {R"({"content":[1,-2,2.5,"x",true]})", R"([1,-2,2.5,"x",true])", true},
          {R"({"content":""})", R"("")", true},
          {R"({})",
           "invalid args `content` for command `probe`: command probe missing required key content",
           false},
      });
}

// Order and duplicates are kept. One bad element rejects the whole list, and the text then says
// "expected a string", without the element's position; when the argument itself is not a list it
// says "expected a sequence". Unlike an optional argument, neither null nor absence is accepted.
TEST(ArgumentKinds, ListOfStrings) {
  check_cases(
      StringListArg{"noteIds"},
      {
          {R"({"noteIds":[]})", "[]", true},
          {R"({"noteIds":["b","a","b"]})", R"(["b","a","b"])", true},
          {R"({"noteIds":["a",5]})",
           "invalid args `noteIds` for command `probe`: invalid type: integer `5`, expected a "
           "string",
           false},
          {R"({"noteIds":null})",
           "invalid args `noteIds` for command `probe`: invalid type: null, expected a sequence",
           false},
          {R"({"noteIds":"a"})",
           "invalid args `noteIds` for command `probe`: invalid type: string \"a\", expected a "
           "sequence",
           false},
          {R"({})",
           "invalid args `noteIds` for command `probe`: command probe missing required key noteIds",
           false},
      });
}

TEST(ArgumentKinds, QuotesAndBackslashesInAFoundStringAreEscaped) {
  check_cases(
      OptionalUnsignedArg{"n"},
      {
          {R"({"n":"say \"hi\" \\ bye"})",
           R"(invalid args `n` for command `probe`: invalid type: string "say \"hi\" \\ bye", expected u64)",
           false},
      });
}

// A row of three string arguments that notes whether it ran.
CommandRow three_strings(const std::shared_ptr<Seen>& seen) {
  // Joining the three values in parameter order makes a swapped argument visible in the record.
  return main_row(
      "three",
      [seen](const std::string& a, const std::string& b, const std::string& c) {
        ++seen->calls;
        seen->value = a + b + c;
        return Status{};
      },
      StringArg{"a"}, StringArg{"b"}, StringArg{"c"});
}

TEST(ArgumentOrder, TheFirstFaultInTableOrderIsReported) {
  struct OrderCase {
    const char* args;
    const char* expected;
  };
  // In the second case both b and c are at fault, b by absence and c by type. Reading stops at b,
  // so a missing key is not held back until the types are checked.
  const OrderCase cases[] = {
      // Every argument is at fault: the first in reading order is named,
      // whatever the order of the keys in the object.
      {R"({"c":1,"b":2,"a":3})",
       "invalid args `a` for command `three`: invalid type: integer `3`, expected a string"},
      {R"({"a":"x","c":5})",
       "invalid args `b` for command `three`: command three missing required key b"},
      {R"({"a":"x","b":"y","c":null})",
       "invalid args `c` for command `three`: invalid type: null, expected a string"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args);
    auto seen = std::make_shared<Seen>();
    EXPECT_EQ(error_text(call_row(three_strings(seen), c.args).answer), c.expected);
    // Holds in the last case too, where a and b were read successfully before c failed.
    EXPECT_EQ(seen->calls, 0);
  }
  auto seen = std::make_shared<Seen>();
  // The undeclared key d is ignored, and "123" shows that each value reached its own parameter.
  auto ok = call_row(three_strings(seen), R"({"a":"1","b":"2","c":"3","d":4})");
  EXPECT_TRUE(ok.answer.ok);
  EXPECT_EQ(seen->calls, 1);
  EXPECT_EQ(seen->value, "123");
}

TEST(ArgumentOrder, ARowDeclaresItsArgumentsInReadingOrder) {
  auto seen = std::make_shared<Seen>();
  CommandRow row = three_strings(seen);
  // Must be an ASSERT, because the lines below index into the list.
  ASSERT_EQ(row.args.size(), 3u);
  EXPECT_EQ(row.args[0].key, "a");
  EXPECT_EQ(row.args[2].key, "c");
  // The declared type is a word that can be read from the row without calling it.
  EXPECT_EQ(row.args[1].type, "string");
  EXPECT_FALSE(row.args[1].optional);
}

// Each row takes no arguments, so the answer depends only on what its operation returns. A plain
// Status and an empty optional both answer null, so the page cannot tell those two apart.
TEST(Answers, FormsOfSuccessAndRejection) {
  struct AnswerCase {
    CommandRow row;
    bool ok;
    const char* json;
  };
  const AnswerCase cases[] = {
      {main_row("nothing", [] { return Status{}; }), true, "null"},
      {main_row("text", [] { return Result<std::string>(std::string("/home/a/b \"c\"")); }), true,
       R"("/home/a/b \"c\"")"},
      {main_row("flag", [] { return Result<bool>(false); }), true, "false"},
      {main_row("count", [] { return Result<std::uint32_t>(7u); }), true, "7"},
      {main_row("missing", [] { return Result<std::optional<std::string>>(std::nullopt); }), true,
       "null"},
      {main_row("list",
                [] {
                  return Result<std::vector<std::string>>(std::vector<std::string>{"a", "b"});
                }),
       true, R"(["a","b"])"},
      {main_row("document",
                [] {
                  // The keys are set as type, content, attrs but answered in sorted order, so the
                  // expected text starts with attrs.
                  json::Value doc;
                  doc["type"] = "doc";
                  doc["content"] = json::Value::array();
                  doc["attrs"] = json::Value(2.5);
                  return Result<json::Value>(doc);
                }),
       true, R"({"attrs":2.5,"content":[],"type":"doc"})"},
      // An operation's error passes through unchanged, as one JSON string.
      {main_row(
           "failing",
           [] { return Status(fail("Failed to read project manifest: No such file \"x\"\n")); }),
       false, R"("Failed to read project manifest: No such file \"x\"\n")"},
  };
  for (const auto& c : cases) {
    // Names the row in a failure message, since the argument text is the same for all of them.
    SCOPED_TRACE(c.row.name);
    auto outcome = call_row(c.row, "{}");
    EXPECT_EQ(outcome.answer.ok, c.ok);
    // Compares the encoded JSON, not the decoded text, so the outer quotes and the escaped quotes
    // and newline are checked as well.
    EXPECT_EQ(outcome.answer.json, c.json);
  }
}

TEST(Answers, AnOperationThatThrowsIsAnsweredWithAnErrorText) {
  // The return type has to be written out: with only a throw in the body it would be deduced as
  // void, not Status.
  CommandRow row = main_row("throwing", []() -> Status { throw std::runtime_error("boom"); });
  auto outcome = call_row(row, "{}");
  // The exception becomes an ordinary rejection that carries the command's name and the what()
  // text, so it does not escape to the caller.
  EXPECT_EQ(error_text(outcome.answer), "Command throwing failed unexpectedly: boom");
}

}  // namespace
}  // namespace korvi::commands
