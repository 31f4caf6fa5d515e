#pragma once
// One section document to the PDF flow: which paragraphs, with which style,
// and which gaps between them. No rendering happens here.
#include <string>
#include <vector>

#include "export/pdf_elements.hpp"
#include "export/themes.hpp"
#include "base/json_value.hpp"

namespace korvi::exporter {

// The text lines of a node: a hard break starts a new line; runs are joined
// with a space where the words would otherwise run together.
std::vector<std::string> collect_inline_text(const json::Value& node);

// The lines of collect_inline_text joined with one space.
std::string node_plain_text(const json::Value& node);

// Appends the elements of one section document to `out`.
void document_to_pdf_elements(const json::Value& doc, const Theme& theme, std::vector<PdfElement>& out);

}  // namespace korvi::exporter
