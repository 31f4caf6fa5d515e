#pragma once
// One section document to the PDF flow: which paragraphs, with which style,
// and which gaps between them. No rendering happens here.
#include <string>
#include <string_view>
#include <vector>

#include "base/json_value.hpp"
#include "export/pdf_elements.hpp"
#include "export/themes.hpp"

namespace korvi::exporter {

// Text with its inline emphasis.
struct StyledText {
  std::string text;
  std::vector<PdfSpan> spans;
};

// Appends `piece` to `line`, exactly as written, moving its spans along.
void append_styled(StyledText& line, const StyledText& piece);

// The text lines of a node with the emphasis of their runs: a hard break
// starts a new line; runs are joined exactly as written.
std::vector<StyledText> collect_inline_runs(const json::Value& node);

// The text lines of a node without their emphasis.
std::vector<std::string> collect_inline_text(const json::Value& node);

// The lines of collect_inline_text joined with one space.
std::string node_plain_text(const json::Value& node);

// Appends the elements of one section document to `out`. A chapter passes
// the title its opening prints: a first heading that says the same
// (trimmed) is left out, so the title prints once.
void document_to_pdf_elements(const json::Value& doc, const Theme& theme,
                              std::vector<PdfElement>& out, std::string_view opening_title = {});

// Whether `block` is a heading whose trimmed text is the trimmed `title`.
bool repeats_title(const json::Value& block, std::string_view title);

}  // namespace korvi::exporter
