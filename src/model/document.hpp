#pragma once
// The rich-text document: the editor's JSON tree of nodes {type, attrs,
// content, text, marks}, root type "doc". It is held and stored as a generic
// value, exactly as received; readers see a node only through these five
// keys, and a key that is absent or of another JSON type counts as absent.
#include <cstdint>
#include <string>
#include <string_view>

#include "base/json_value.hpp"

namespace korvi {

using Document = json::Value;

namespace document {

// The node's `type`, or "" when absent or not a string (names are compared
// exactly: "Heading" is no heading).
std::string_view node_type(const json::Value& node);
// The node's children, or nullptr when `content` is absent or not an array.
const json::Array* node_content(const json::Value& node);
// The text of a text node, or nullptr when `text` is absent or not a string.
const std::string* node_text(const json::Value& node);
// The node's attributes, or nullptr when `attrs` is absent or not an object.
const json::Object* node_attrs(const json::Value& node);
// The node's marks, or nullptr when `marks` is absent or not an array.
const json::Array* node_marks(const json::Value& node);
// The attribute `name` of the node, or nullptr.
const json::Value* node_attr(const json::Value& node, std::string_view name);
// The attribute `name` of the node when it is a string, or nullptr.
const std::string* node_attr_string(const json::Value& node, std::string_view name);
// The node's `type` as the exports read a block: one without a type (or with
// one that is no string) prints as a "paragraph", so its text is not lost.
std::string_view block_type(const json::Value& node);
// Whether the node is a "paragraph", "heading" or "blockquote": the blocks
// after which a plain-text reading puts a space.
bool is_spaced_block(const json::Value& node);

// Builders of the small documents the native side makes (no marks, no
// alignment): a text node, a paragraph holding one text node, an empty
// paragraph, a heading with `attrs` {level} holding one text node, and a
// "doc" of the given blocks.
json::Value text_node(std::string_view text);
json::Value paragraph(std::string_view text);
json::Value empty_paragraph();
json::Value heading(std::uint32_t level, std::string_view text);
json::Value doc(json::Array blocks);

}  // namespace document
}  // namespace korvi
