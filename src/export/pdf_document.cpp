#include "export/pdf_document.hpp"

#include <cstdio>

#include "base/shown_text.hpp"
#include "base/unicode/unicode.hpp"
#include "export/pdf_fonts.hpp"
#include "export/tiptap_to_pdf.hpp"

namespace korvi::exporter {
namespace {

constexpr double k_bleed_mm = 3.175;

// The most text one section and the whole book may hold. A long novel's
// chapter holds well under 200 KB and a very long novel 4 MB; beyond the caps
// the layout would keep the window waiting for many seconds, so such a
// book is refused before any layout.
constexpr std::size_t k_max_section_text = 2 * 1024 * 1024;
constexpr std::size_t k_max_book_text = 16 * 1024 * 1024;

// The bytes of all text in a document, counted without copying any of it,
// so that a huge section is refused at once.
std::size_t text_bytes(const json::Value& node) {
  std::size_t n = 0;
  if (const std::string* text = node.find_string("text")) n += text->size();
  if (const json::Array* children = node.find_array("content")) {
    for (const json::Value& child : *children) n += text_bytes(child);
  }
  return n;
}

std::string megabytes(std::size_t bytes) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f MB", static_cast<double>(bytes) / (1024.0 * 1024.0));
  return text;
}

PdfParagraph styled(std::string text, PdfAlign align, std::uint8_t size, bool bold, bool italic) {
  PdfParagraph p;
  p.text = std::move(text);
  p.align = align;
  p.size = size;
  p.bold = bold;
  p.italic = italic;
  return p;
}

PdfParagraph ornament(std::string text, PdfAlign align, std::uint8_t size) {
  PdfParagraph p = styled(std::move(text), align, size, false, false);
  p.ornament = true;
  return p;
}

void title_page(const Theme& theme, std::string_view title, std::string_view author,
                std::vector<PdfElement>& out) {
  out.emplace_back(PdfGap{4});
  const auto title_size = static_cast<std::uint8_t>(theme.heading1_size + 4);
  if (theme.chapter_style.kind == ChapterStyleKind::ornamented) {
    out.emplace_back(styled(unicode::to_upper(title), PdfAlign::center, title_size, false, false));
  } else {
    out.emplace_back(styled(std::string(title), PdfAlign::center, title_size, true, false));
  }
  out.emplace_back(PdfGap{1.5});
  out.emplace_back(
      styled(std::string(author), PdfAlign::center, theme.heading2_size, false, false));
  out.emplace_back(PdfPageBreak{});
}

}  // namespace

PdfPageSetup page_setup_for(const Theme& theme) {
  PdfPageSetup page;
  page.width = theme.page_width;
  page.height = theme.page_height;
  page.margin_top = theme.margin_top;
  page.margin_right = theme.margin_right;
  page.margin_bottom = theme.margin_bottom;
  page.margin_left = theme.margin_left;
  if (theme.bleed) {
    page.width += k_bleed_mm;
    page.height += 2 * k_bleed_mm;
    page.margin_top += k_bleed_mm;
    page.margin_right += k_bleed_mm;
    page.margin_bottom += k_bleed_mm;
  }
  page.base_size = theme.body_size;
  page.line_spacing = theme.line_spacing;
  page.family = theme.font_family;
  return page;
}

void chapter_opening(const Theme& theme, std::string_view title, std::vector<PdfElement>& out) {
  const std::string t(title);
  switch (theme.chapter_style.kind) {
    case ChapterStyleKind::centered_bold:
      out.emplace_back(styled(t, PdfAlign::center, theme.heading1_size, true, false));
      break;
    case ChapterStyleKind::centered_italic:
      out.emplace_back(styled(t, PdfAlign::center, theme.heading1_size, false, true));
      break;
    case ChapterStyleKind::left_with_rule: {
      out.emplace_back(styled(t, PdfAlign::left, theme.heading1_size, true, false));
      out.emplace_back(PdfGap{0.2});
      std::string rule;
      for (int i = 0; i < 20; ++i) rule += "\u2500";
      out.emplace_back(ornament(rule, PdfAlign::left, 8));
      break;
    }
    case ChapterStyleKind::left_uppercase:
      out.emplace_back(
          styled(unicode::to_upper(t), PdfAlign::left, theme.heading1_size, true, false));
      break;
    case ChapterStyleKind::ornamented: {
      const std::string& mark = theme.chapter_style.ornament;
      out.emplace_back(ornament(mark, PdfAlign::center, theme.body_size));
      out.emplace_back(PdfGap{0.5});
      out.emplace_back(
          styled(unicode::to_upper(t), PdfAlign::center, theme.heading1_size, false, false));
      out.emplace_back(PdfGap{0.3});
      out.emplace_back(ornament(mark, PdfAlign::center, theme.body_size));
      break;
    }
  }
}

Result<PdfDocument> build_pdf_document(std::string_view title, std::string_view author,
                                       const std::vector<PdfSection>& sections,
                                       const Theme& theme) {
  if (Status fonts = load_font_family(theme.font_family); !fonts) return fonts.take_error();

  PdfDocument doc;
  doc.page = page_setup_for(theme);
  title_page(theme, title, author, doc.elements);
  std::size_t book_text = 0;
  for (std::size_t i = 0; i < sections.size(); ++i) {
    const PdfSection& section = sections[i];
    if (i > 0 && theme.page_break_between_sections) doc.elements.emplace_back(PdfPageBreak{});
    doc.sections.push_back({doc.elements.size(), section.title});
    const std::size_t section_text = text_bytes(section.document);
    if (section_text > k_max_section_text) {
      return fail("\u201C" + short_prefix(section.title) +
                  "\u201D is too long to print: it holds " + megabytes(section_text) +
                  " of text, and one section may hold at most " + megabytes(k_max_section_text) +
                  ". Split it into several sections.");
    }
    book_text += section_text;
    if (book_text > k_max_book_text) {
      return fail("The book is too long to print as one PDF: it holds more than " +
                  megabytes(k_max_book_text) + " of text.");
    }
    if (section.type == "chapter") {
      doc.elements.emplace_back(PdfGap{theme.chapter_space_before});
      chapter_opening(theme, section.title, doc.elements);
      doc.elements.emplace_back(PdfGap{1});
      document_to_pdf_elements(section.document, theme, doc.elements, section.title);
    } else {
      doc.elements.emplace_back(PdfGap{2});
      document_to_pdf_elements(section.document, theme, doc.elements);
    }
  }
  return doc;
}

}  // namespace korvi::exporter
