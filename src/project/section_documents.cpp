#include "project/section_documents.hpp"

namespace korvi::project {

json::Value text_node(std::string_view text) {
  json::Object node;
  node.emplace("type", "text");
  node.emplace("text", text);
  return node;
}

json::Value heading_node(std::string_view text) {
  json::Object attrs;
  attrs.emplace("level", 1);
  json::Object node;
  node.emplace("type", "heading");
  node.emplace("attrs", std::move(attrs));
  node.emplace("content", json::Array{text_node(text)});
  return node;
}

json::Value paragraph_node(std::string_view line) {
  json::Object node;
  node.emplace("type", "paragraph");
  node.emplace("content", line.empty() ? json::Array{} : json::Array{text_node(line)});
  return node;
}

json::Value doc_node(json::Array blocks) {
  json::Object node;
  node.emplace("type", "doc");
  node.emplace("content", std::move(blocks));
  return node;
}

json::Value new_section_document(std::string_view title) {
  return doc_node({heading_node(title), paragraph_node("")});
}

}  // namespace korvi::project
