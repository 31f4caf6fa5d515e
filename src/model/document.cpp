/*
 * Reads nodes of the document tree in place and builds small new ones. The readers hand out
 * pointers and views into the node they are given, so a result must not outlive that node or be
 * kept across a change to it. The builders nest: text_node goes into paragraph and heading, and
 * doc takes the finished blocks.
 */
#include "model/document.hpp"

namespace korvi::document {

// An empty view can also mean that `type` is present as an empty string; a caller cannot tell the
// two apart.
std::string_view node_type(const json::Value& node) {
  const std::string* type = node.find_string("type");
  return type ? std::string_view(*type) : std::string_view();
}

const json::Array* node_content(const json::Value& node) { return node.find_array("content"); }

const std::string* node_text(const json::Value& node) { return node.find_string("text"); }

const json::Object* node_attrs(const json::Value& node) {
  const json::Value* attrs = node.find("attrs");
  return attrs && attrs->is_object() ? &attrs->as_object() : nullptr;
}

const json::Array* node_marks(const json::Value& node) { return node.find_array("marks"); }

const json::Value* node_attr(const json::Value& node, std::string_view name) {
  const json::Object* attrs = node_attrs(node);
  if (!attrs) return nullptr;
  auto it = attrs->find(name);
  // Presence is what counts here: an attribute whose value is JSON null gives a pointer to that
  // null, not nullptr.
  return it == attrs->end() ? nullptr : &it->second;
}

const std::string* node_attr_string(const json::Value& node, std::string_view name) {
  const json::Value* attr = node_attr(node, name);
  return attr && attr->is_string() ? &attr->as_string() : nullptr;
}

std::string_view block_type(const json::Value& node) {
  const std::string* type = node.find_string("type");
  return type ? std::string_view(*type) : std::string_view("paragraph");
}

// Goes by node_type, so a node without a type gives false here even though block_type reads it as
// "paragraph".
bool is_spaced_block(const json::Value& node) {
  const std::string_view type = node_type(node);
  return type == "paragraph" || type == "heading" || type == "blockquote";
}

json::Value text_node(std::string_view text) {
  json::Value node;
  node["type"] = "text";
  node["text"] = text;
  return node;
}

// An empty `text` still makes a text node, so paragraph("") has one child while empty_paragraph()
// has none.
json::Value paragraph(std::string_view text) {
  json::Value node;
  node["type"] = "paragraph";
  node["content"] = json::Array{text_node(text)};
  return node;
}

json::Value empty_paragraph() {
  json::Value node;
  node["type"] = "paragraph";
  node["content"] = json::Array{};
  return node;
}

json::Value heading(std::uint32_t level, std::string_view text) {
  json::Value node;
  node["type"] = "heading";
  // The level is stored as given, without a range check: heading(2, "One") gets `attrs` {"level":
  // 2}.
  node["attrs"]["level"] = level;
  node["content"] = json::Array{text_node(text)};
  return node;
}

json::Value doc(json::Array blocks) {
  json::Value node;
  node["type"] = "doc";
  node["content"] = std::move(blocks);
  return node;
}

}  // namespace korvi::document
