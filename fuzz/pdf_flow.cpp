// Fuzzes the PDF element flow of a section document in every theme. Besides
// never crashing or hanging: every emphasis span lies inside its paragraph's
// text on character boundaries, in order and without overlap, and a
// document of paragraphs prints exactly as many words as its text holds, so
// the flow neither adds nor drops a word.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "base/invisible_chars.hpp"
#include "base/json_text.hpp"
#include "base/unicode/unicode.hpp"
#include "export/text_utils.hpp"
#include "export/themes.hpp"
#include "export/tiptap_to_pdf.hpp"

namespace {

using korvi::exporter::PdfElement;
using korvi::exporter::PdfParagraph;
using korvi::exporter::PdfSpan;

void check(bool condition) {
  if (!condition) std::abort();
}

bool on_boundary(const std::string& text, std::size_t at) {
  return at == text.size() || (static_cast<unsigned char>(text[at]) & 0xC0) != 0x80;
}

void check_spans(const PdfParagraph& p) {
  std::uint32_t last_end = 0;
  for (const PdfSpan& s : p.spans) {
    check(s.start < s.end && s.end <= p.text.size());
    check(s.start >= last_end);
    check(on_boundary(p.text, s.start) && on_boundary(p.text, s.end));
    check(s.bold || s.italic || s.underline || s.strike);
    last_end = s.end;
  }
}

// The words of a paragraph node as the document holds them: its runs joined
// as written, a hard break parting words, invisible and control characters
// left out as the flow leaves them out.
void document_text(const korvi::json::Value& node, std::string& out) {
  if (const std::string* text = node.find_string("text")) {
    out += korvi::exporter::xml_safe_text(korvi::strip_invisible_chars(*text));
    return;
  }
  const korvi::json::Array* children = node.find_array("content");
  if (!children) return;
  for (const korvi::json::Value& child : *children) {
    const std::string* type = child.find_string("type");
    if (type && *type == "hardBreak") {
      out += ' ';
    } else {
      document_text(child, out);
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > 64 * 1024) return 0;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  auto doc = korvi::json::parse_json(text);
  if (!doc.ok()) return 0;

  const korvi::exporter::ThemeId themes[] = {
      korvi::exporter::ThemeId::classic, korvi::exporter::ThemeId::literary,
      korvi::exporter::ThemeId::modern, korvi::exporter::ThemeId::manuscript,
      korvi::exporter::ThemeId::book_club};
  for (korvi::exporter::ThemeId id : themes) {
    const korvi::exporter::Theme& theme = korvi::exporter::theme_record(id);
    std::vector<PdfElement> out;
    korvi::exporter::document_to_pdf_elements(*doc, theme, out, "Title");
    for (const PdfElement& e : out) {
      if (const auto* p = std::get_if<PdfParagraph>(&e)) check_spans(*p);
    }
  }

  // Word count of every top-level paragraph on its own.
  const korvi::json::Array* blocks = doc->find_array("content");
  if (!blocks) return 0;
  for (const korvi::json::Value& block : *blocks) {
    const std::string* type = block.find_string("type");
    if (!type || *type != "paragraph") continue;
    korvi::json::Value single;
    single["type"] = std::string("doc");
    korvi::json::Array content;
    content.push_back(block);
    single["content"] = korvi::json::Value(std::move(content));
    std::vector<PdfElement> out;
    korvi::exporter::document_to_pdf_elements(
        single, korvi::exporter::theme_record(korvi::exporter::ThemeId::classic), out);
    std::size_t printed = 0;
    for (const PdfElement& e : out) {
      if (const auto* p = std::get_if<PdfParagraph>(&e))
        printed += korvi::unicode::count_words(p->text);
    }
    std::string written;
    document_text(block, written);
    check(printed == korvi::unicode::count_words(written));
  }
  return 0;
}
