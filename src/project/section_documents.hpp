#pragma once
// The small documents the store writes itself, in the editor's node form:
// {"type": "doc", "content": [...]} with headings of level 1, paragraphs and
// text nodes, and nothing more (no marks, no alignment), made with the data
// model's builders (model/document.hpp).
#include <string>
#include <string_view>
#include <vector>

#include "base/json_value.hpp"

namespace korvi::project {

// A level-1 heading holding one text node with `text` (also when it is empty).
json::Value heading_node(std::string_view text);
// A paragraph of one text node; an empty line gives a paragraph with an empty
// content list and no text node.
json::Value paragraph_node(std::string_view line);
json::Value doc_node(json::Array blocks);

// A new chapter or matter page: the title as heading, then an empty paragraph.
json::Value new_section_document(std::string_view title);

}  // namespace korvi::project
