// The writers against a plain reference on large documents: every byte of the
// pretty and compact forms stays what a straightforward walk of the tree, one
// character at a time, writes.
#include <gtest/gtest.h>

#include <limits>
#include <random>
#include <string>
#include <vector>

#include "base/json_text.hpp"
#include "base/json_write.hpp"

namespace korvi::json {
namespace {

// The reference: the forms as the rules state them, written naively.
void reference_string(std::string& out, std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  out += '"';
  for (const char ch : text) {
    // A plain char may be signed: a UTF-8 byte such as 0xC3 would then be negative, count as below
    // 0x20 and be escaped instead of copied.
    const auto c = static_cast<unsigned char>(ch);
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case 0x08:
        out += "\\b";
        break;
      case 0x09:
        out += "\\t";
        break;
      case 0x0A:
        out += "\\n";
        break;
      case 0x0C:
        out += "\\f";
        break;
      case 0x0D:
        out += "\\r";
        break;
      default:
        if (c < 0x20) {
          out += "\\u00";
          out += kHex[c >> 4];
          out += kHex[c & 0xF];
        } else {
          out += ch;
        }
    }
  }
  out += '"';
}

// Appends v by walking the tree depth first. The caller has already written what stands before v;
// depth is the level v itself is at, so its items are indented for depth + 1 and its closing
// bracket for depth. In the pretty form a list holding 1 at depth 1 has four spaces before the 1
// and two before the bracket.
void reference(std::string& out, const Value& v, bool pretty, int depth) {
  const auto line = [&](int d) {
    if (!pretty) return;
    out += '\n';
    out += std::string(static_cast<std::size_t>(d) * 2, ' ');
  };
  switch (v.kind()) {
    case Value::Kind::Null:
      out += "null";
      return;
    case Value::Kind::Bool:
      out += v.as_bool() ? "true" : "false";
      return;
    case Value::Kind::UInt:
      out += std::to_string(v.as_u64());
      return;
    case Value::Kind::Int:
      out += std::to_string(v.as_i64());
      return;
    case Value::Kind::Float:
      // The float's text is taken from format_float, so comparing with this reference covers where
      // the number stands, not how its digits are chosen.
      out += format_float(v.as_float());
      return;
    case Value::Kind::String:
      reference_string(out, v.as_string());
      return;
    case Value::Kind::List: {
      // An empty list stays on one line in the pretty form too; going on would put a line break
      // between its brackets. Empty maps follow the same rule.
      if (v.as_array().empty()) {
        out += "[]";
        return;
      }
      out += '[';
      bool first = true;
      for (const Value& item : v.as_array()) {
        if (!first) out += ',';
        first = false;
        line(depth + 1);
        reference(out, item, pretty, depth + 1);
      }
      line(depth);
      out += ']';
      return;
    }
    case Value::Kind::Map: {
      if (v.as_object().empty()) {
        out += "{}";
        return;
      }
      out += '{';
      bool first = true;
      for (const auto& [key, member] : v.as_object()) {
        if (!first) out += ',';
        first = false;
        line(depth + 1);
        reference_string(out, key);
        out += pretty ? ": " : ":";
        reference(out, member, pretty, depth + 1);
      }
      line(depth);
      out += '}';
      return;
    }
  }
}

std::string reference(const Value& v, bool pretty, int depth = 0) {
  std::string out;
  reference(out, v, pretty, depth);
  return out;
}

// Text with the characters that need escapes at every position of a word.
std::string random_text(std::mt19937& rng) {
  // The zero byte needs a counted string: as a plain literal it would end at once and give an
  // empty piece. Pieces that must be escaped are mixed with ones that must not, so both kinds come
  // to lie side by side.
  static const std::string pieces[] = {
      "a", "word ", "\"", "\\", "\n", "\t", std::string(1, '\0'), "\x1f", "\x7f", "/",
      "é", "—",     "東", "\b", "\f", "\r", "abcdefgh",           "\x01"};
  std::string text;
  // Zero parts is allowed and gives the empty string, which can thus also turn up as a map's key.
  const int parts = std::uniform_int_distribution<int>(0, 24)(rng);
  for (int i = 0; i < parts; ++i) {
    text += pieces[std::uniform_int_distribution<std::size_t>(0, std::size(pieces) - 1)(rng)];
  }
  return text;
}

// Below depth 8 the kinds go up to 9 and may be lists or maps; from depth 8 on they stop at 6,
// which leaves only scalars and strings. This is what ends the recursion.
Value random_value(std::mt19937& rng, int depth) {
  const int kind = std::uniform_int_distribution<int>(0, depth > 7 ? 6 : 9)(rng);
  switch (kind) {
    case 0:
      return Value();
    case 1:
      return Value(rng() % 2 == 0);
    case 2:
      // The generator gives at most 32 bits, so the number stays within 2^32 of the largest and
      // has all 20 digits.
      return Value(std::numeric_limits<std::uint64_t>::max() - rng());
    case 3:
      return Value(std::numeric_limits<std::int64_t>::min() + rng());
    case 4:
      return Value(std::uniform_real_distribution<double>(-1e20, 1e20)(rng) / (rng() % 997 + 1));
    case 5:
    case 6:
      return Value(random_text(rng));
    case 7: {
      Value list = Value::array();
      const int n = std::uniform_int_distribution<int>(0, 6)(rng);
      for (int i = 0; i < n; ++i) list.push_back(random_value(rng, depth + 1));
      return list;
    }
    default: {
      Value map = Value::object();
      const int n = std::uniform_int_distribution<int>(0, 6)(rng);
      for (int i = 0; i < n; ++i) map[random_text(rng)] = random_value(rng, depth + 1);
      return map;
    }
  }
}

TEST(WriterOnLargeDocuments, EveryByteIsTheReferencesInBothForms) {
  // A fixed seed makes the same document in each run, so a difference can be found again.
  std::mt19937 rng(20261217);
  Value doc = Value::array();
  std::size_t size = 0;
  while (size < 2'000'000) {
    doc.push_back(random_value(rng, 0));
    // Measuring writes the whole document out, so it is done once in 256 items; after each one the
    // loop would take quadratic time. The loop can therefore run somewhat past two million bytes.
    if (doc.as_array().size() % 256 == 0) size = json_to_compact_string(doc).size();
  }
  const std::string pretty = json_to_pretty_string(doc);
  ASSERT_EQ(pretty, reference(doc, true));
  ASSERT_EQ(json_to_compact_string(doc), reference(doc, false));
  // Read back, it is the same document.
  auto again = parse_json(pretty);
  ASSERT_TRUE(again.ok()) << again.error();
  EXPECT_TRUE(again.value() == doc);
}

// What the pretty form handed on in pieces gives: the pieces, in order.
std::vector<std::string> pretty_pieces(const Value& doc) {
  std::vector<std::string> pieces;
  const auto written = write_pretty_in_pieces(doc, [&pieces](std::string_view piece) {
    // Each piece is copied, so nothing here depends on the view after the callback returns.
    pieces.emplace_back(piece);
    return Status{};
  });
  EXPECT_TRUE(written.ok());
  return pieces;
}

TEST(WriterOnLargeDocuments, ThePrettyFormInPiecesIsTheSameBytesInBoundedPieces) {
  std::mt19937 rng(20261218);
  Value large = Value::array();
  while (large.as_array().size() < 40'000) large.push_back(random_value(rng, 0));
  Value deep = Value::array();
  // Each round wraps the list so far in a new one. The empty list at the core ends up at depth
  // 500, where its line begins with 1000 spaces.
  for (int i = 0; i < 500; ++i) deep = Array{deep, Value(i)};
  const struct {
    const char* what;
    Value doc;
    // The most bytes one piece may have. A long string may exceed the usual 128 KiB: 300,000
    // letters and two quotes make 300,002, while 200,000 quotes escaped to two bytes each make
    // 400,002, with a little room for the text around them. The 4095 control characters take six
    // bytes each, 24,572 with the quotes, and stay under the usual bound.
    std::size_t longest_piece;
  } cases[] = {
      {"a large document", large, 128 * 1024},
      {"one string larger than a piece", Value(std::string(300'000, 'w')), 300'002},
      {"a long string of escapes", Value(std::string(4095, '\x01')), 128 * 1024},
      {"long strings among short ones",
       Array{Value("a"), Value(std::string(200'000, '"')), Value(Object{{"k", Value(1.5)}})},
       400'010},
      {"deep nesting", deep, 128 * 1024},
      {"a scalar alone", Value(-0.0), 128 * 1024},
      {"an empty object", Value::object(), 128 * 1024},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const auto pieces = pretty_pieces(c.doc);
    std::string joined;
    for (const auto& piece : pieces) {
      EXPECT_FALSE(piece.empty());
      EXPECT_LE(piece.size(), c.longest_piece);
      joined += piece;
    }
    EXPECT_EQ(joined, reference(c.doc, true));
  }
  // Guards the test itself: were the large document handed over in one or two pieces, joining them
  // would prove little.
  EXPECT_GT(pretty_pieces(large).size(), 10u);
}

TEST(WriterOnLargeDocuments, TheFirstFailingPieceEndsTheHandOver) {
  std::mt19937 rng(7);
  Value doc = Value::array();
  while (doc.as_array().size() < 20'000) doc.push_back(random_value(rng, 0));
  int taken = 0;
  const auto written = write_pretty_in_pieces(doc, [&taken](std::string_view) {
    // The first piece is accepted and the second refused. The count of 2 below shows that no
    // further piece was offered after the error, which needs a document long enough for more than
    // two pieces.
    return ++taken == 2 ? Status(fail("No space left on device")) : Status{};
  });
  ASSERT_FALSE(written.ok());
  EXPECT_EQ(written.error(), "No space left on device");
  EXPECT_EQ(taken, 2);
}

TEST(WriterOnLargeDocuments, AChapterNestedInARecordKeepsItsDepth) {
  // A long chapter as the editor stores it, written as a record's member.
  Value doc;
  doc["type"] = "doc";
  Array blocks;
  for (int i = 0; i < 20'000; ++i) {
    Value text;
    text["type"] = "text";
    text["text"] = "Paragraph " + std::to_string(i) + " \u2014 \"quoted\" and \\ back\tslash";
    if (i % 3 == 0) text["marks"] = Array{Value(Object{{"type", Value("italic")}})};
    Value paragraph;
    paragraph["type"] = "paragraph";
    // Indexing an empty Value makes it an object, here two levels at once. Four paragraphs in five
    // carry a null alignment, which must be written as null and not left out.
    paragraph["attrs"]["textAlign"] = i % 5 == 0 ? Value("center") : Value();
    paragraph["content"] = Array{text};
    blocks.push_back(paragraph);
  }
  doc["content"] = std::move(blocks);

  Writer w(Writer::Form::Pretty);
  w.begin_object();
  w.field_string("id", "n1");
  write_document_field(w, "content", doc);
  end_pretty_object(w);
  // The chapter is a member of the record, so the reference starts at depth 1: the chapter's own
  // members get four spaces and its closing brace two.
  EXPECT_EQ(w.text(), "{\n  \"id\": \"n1\",\n  \"content\": " + reference(doc, true, 1) + "\n}");
}

TEST(WriterOnLargeDocuments, EscapesAtEveryPlaceOfAWord) {
  // The writer looks at eight bytes together: each escaped character is put
  // at each place of the first words of a string.
  const std::string specials[] = {"\"", "\\", "\n", std::string(1, '\0'), "\x1f"};
  for (const std::string& special : specials) {
    for (std::size_t at = 0; at < 20; ++at) {
      // The special character comes last, or has eight plain ones after it, or stands in a text of
      // 24. At place 7 the lengths are 8, 16 and 24 and it is the last byte of the first word; at
      // place 8 it opens the second.
      for (std::size_t length : {at + 1, at + 9, std::size_t{24}}) {
        std::string text(std::max(length, at + 1), 'x');
        text.replace(at, 1, special);
        EXPECT_EQ(json_to_compact_string(Value(text)), reference(Value(text), false))
            << "at " << at << " of " << text.size();
      }
    }
  }
}

}  // namespace
}  // namespace korvi::json
