#pragma once
// The eight snippets every library starts with: ready-made front- and
// back-matter pages with bracketed placeholders for the author to fill in.
// They are part of the program, never stored, and rebuilt at every call.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/json_value.hpp"
#include "model/snippet.hpp"

namespace korvi::snippets {

// One paragraph per line; an empty line gives an empty paragraph.
json::Array lines_to_paragraphs(const std::vector<std::string>& lines);
json::Value tiptap_doc(const std::vector<std::string>& lines);
json::Value tiptap_doc_with_heading(std::string_view heading,
                                    const std::vector<std::string>& lines);

// In their fixed order: copyright, title page, dedication, epigraph, about the
// author, also by, acknowledgements, foreword.
std::vector<Snippet> builtin_snippets();

// The built-in whose id equals `id` byte for byte, or none.
std::optional<Snippet> find_builtin_snippet(std::string_view id);

}  // namespace korvi::snippets
