/*
 * Builds the store's small documents by handing each part to the data model's builders, with
 * doc_node wrapping the finished blocks.
 */
#include "project/section_documents.hpp"

#include "model/document.hpp"

namespace korvi::project {

json::Value heading_node(std::string_view text) { return document::heading(1, text); }

json::Value paragraph_node(std::string_view line) {
  return line.empty() ? document::empty_paragraph() : document::paragraph(line);
}

json::Value doc_node(json::Array blocks) { return document::doc(std::move(blocks)); }

json::Value new_section_document(std::string_view title) {
  // The empty line sends paragraph_node down its empty_paragraph branch.
  return doc_node({heading_node(title), paragraph_node("")});
}

}  // namespace korvi::project
