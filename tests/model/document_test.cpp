// The document helpers.
#include <gtest/gtest.h>

#include "base/json_text.hpp"
#include "model/document.hpp"

namespace korvi {
namespace {

TEST(Document, BuildersMakeTheExactTrees) {
  const json::Value d = document::doc(
      {document::heading(1, "Chapter One"), document::empty_paragraph(), document::paragraph("")});
  EXPECT_EQ(
      json::json_to_compact_string(d),
      R"({"content":[{"attrs":{"level":1},"content":[{"text":"Chapter One","type":"text"}],"type":"heading"},)"
      R"({"content":[],"type":"paragraph"},{"content":[{"text":"","type":"text"}],"type":"paragraph"}],"type":"doc"})");
}

TEST(Document, MistypedKeysCountAsAbsent) {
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
  ASSERT_NE(document::node_attr(*heading, "level"), nullptr);
  EXPECT_FALSE(document::node_attr(*heading, "level")->is_integer());
}

TEST(Document, SpacedBlocksAreNamedExactly) {
  auto node = [](const char* type) {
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
  EXPECT_FALSE(document::is_spaced_block(json::Value("paragraph")));
}

}  // namespace
}  // namespace korvi
