// The document helpers.
#include <gtest/gtest.h>

#include "base/json_text.hpp"
#include "model/document.hpp"

namespace korvi {
namespace {

// Checks the document helpers on small JSON trees. The builders must give exact nodes, compared as
// compact text, and the readers must treat a key of the wrong JSON type like a missing one. Type
// names are matched exactly, capitals included.
TEST(Document, BuildersMakeTheExactTrees) {
  // empty_paragraph() has an empty content list, while paragraph("") still holds one text node
  // with empty text, so the two are not interchangeable.
  const json::Value d = document::doc(
      {document::heading(1, "Chapter One"), document::empty_paragraph(), document::paragraph("")});
  EXPECT_EQ(
      json::json_to_compact_string(d),
      R"({"content":[{"attrs":{"level":1},"content":[{"text":"Chapter One","type":"text"}],"type":"heading"},)"
      R"({"content":[],"type":"paragraph"},{"content":[{"text":"","type":"text"}],"type":"paragraph"}],"type":"doc"})");
}

TEST(Document, MistypedKeysCountAsAbsent) {
  // Every key is present but has the wrong JSON type. node_type then answers an empty string and
  // the other readers a null pointer.
  auto node = json::parse_json(R"({"type":5,"content":{},"text":[],"attrs":[],"marks":"x"})");
  ASSERT_TRUE(node.ok());
  EXPECT_EQ(document::node_type(*node), "");
  EXPECT_EQ(document::node_content(*node), nullptr);
  EXPECT_EQ(document::node_text(*node), nullptr);
  EXPECT_EQ(document::node_attrs(*node), nullptr);
  EXPECT_EQ(document::node_marks(*node), nullptr);
  EXPECT_EQ(document::node_type(json::Value("doc")), "");
  auto heading = json::parse_json(R"({"type":"Heading","attrs":{"level":"2"}})");
  ASSERT_TRUE(heading.ok());
  EXPECT_EQ(document::node_type(*heading), "Heading");
  // node_attr returns the value as found: level stays the string "2", so a caller must test its
  // type before using it as a number.
  ASSERT_NE(document::node_attr(*heading, "level"), nullptr);
  EXPECT_FALSE(document::node_attr(*heading, "level")->is_integer());
}

TEST(Document, StringAttributesAreOnlyStrings) {
  auto node = json::parse_json(R"({"attrs":{"src":"a.png","level":2,"alt":null}})");
  ASSERT_TRUE(node.ok());
  ASSERT_NE(document::node_attr_string(*node, "src"), nullptr);
  EXPECT_EQ(*document::node_attr_string(*node, "src"), "a.png");
  EXPECT_EQ(document::node_attr_string(*node, "level"), nullptr);
  EXPECT_EQ(document::node_attr_string(*node, "alt"), nullptr);
  EXPECT_EQ(document::node_attr_string(*node, "href"), nullptr);
  // A list has no members, even when one of its elements is the wanted name.
  auto listed = json::parse_json(R"({"attrs":["src"]})");
  ASSERT_TRUE(listed.ok());
  EXPECT_EQ(document::node_attr_string(*listed, "src"), nullptr);
}

TEST(Document, ABlockWithoutATypeIsAParagraph) {
  // block_type falls back to "paragraph" for a mistyped type or a node that is no object, where
  // node_type answers an empty string.
  const struct {
    const char* node;
    std::string_view type;
  } cases[] = {
      {R"({"content":[]})", "paragraph"},
      {R"({"type":3})", "paragraph"},
      {R"(42)", "paragraph"},
      {R"({"type":"heading"})", "heading"},
      {R"({"type":"Heading"})", "Heading"},
      // A type that is there but empty names no block.
      {R"({"type":""})", ""},
  };
  for (const auto& c : cases) {
    auto node = json::parse_json(c.node);
    ASSERT_TRUE(node.ok()) << c.node;
    EXPECT_EQ(document::block_type(*node), c.type) << c.node;
  }
}

TEST(Document, SpacedBlocksAreNamedExactly) {
  auto node = [](const char* type) {
    // Assigning a member turns the default-made value into an object that has only a type.
    json::Value n;
    n["type"] = type;
    return n;
  };
  for (const char* type : {"paragraph", "heading", "blockquote"}) {
    EXPECT_TRUE(document::is_spaced_block(node(type))) << type;
  }
  for (const char* type : {"Heading", "listItem", "codeBlock", "text", ""}) {
    EXPECT_FALSE(document::is_spaced_block(node(type))) << type;
  }
  // The bare string "paragraph" is no node, so its text must not be taken for a type.
  EXPECT_FALSE(document::is_spaced_block(json::Value("paragraph")));
}

}  // namespace
}  // namespace korvi
