#include "export/tiptap_to_pdf.hpp"

#include <algorithm>
#include <cmath>

#include "base/invisible_chars.hpp"
#include "base/unicode/unicode.hpp"
#include "export/text_utils.hpp"
#include "model/document.hpp"

namespace korvi::exporter {
namespace {

using json::Value;

// How far a list's items are set in from the text around the list.
constexpr double k_list_indent = 8;

PdfAlign alignment(const Value& node) {
  if (const std::string* align = document::node_attr_string(node, "textAlign")) {
    if (*align == "right") return PdfAlign::right;
    if (*align == "center") return PdfAlign::center;
  }
  return PdfAlign::left;
}

bool has_mark(const Value& node, std::string_view mark_type);

// The emphasis a text run's marks ask for; links and other marks print as
// plain text.
PdfSpan span_of_marks(const Value& node) {
  PdfSpan span;
  span.bold = has_mark(node, "bold");
  span.italic = has_mark(node, "italic");
  span.underline = has_mark(node, "underline");
  span.strike = has_mark(node, "strike");
  return span;
}

bool emphasised(const PdfSpan& s) { return s.bold || s.italic || s.underline || s.strike; }

void collect_lines(const Value& node, std::vector<StyledText>& lines) {
  // `lines` holds the current line at its back; this node's text continues it.
  if (const std::string* text = document::node_text(node)) {
    // Control characters have no glyph in any font and would fail the
    // export; ill-formed UTF-8 reads as U+FFFD.
    StyledText run{xml_safe_text(strip_invisible_chars(*text)), {}};
    if (!run.text.empty()) {
      if (PdfSpan span = span_of_marks(node); emphasised(span)) {
        span.end = static_cast<std::uint32_t>(run.text.size());
        run.spans.push_back(span);
      }
    }
    append_styled(lines.back(), run);
    return;
  }
  const json::Array* children = document::node_content(node);
  if (!children) return;
  for (const Value& child : *children) {
    if (document::node_type(child) == "hardBreak") {
      lines.emplace_back();
      continue;
    }
    // A child's first line continues ours; each further one is a new line.
    std::vector<StyledText> child_lines(1);
    collect_lines(child, child_lines);
    append_styled(lines.back(), child_lines.front());
    for (std::size_t i = 1; i < child_lines.size(); ++i) lines.push_back(std::move(child_lines[i]));
  }
}

bool has_mark(const Value& node, std::string_view mark_type) {
  const json::Array* marks = document::node_marks(node);
  if (!marks) return false;
  return std::any_of(marks->begin(), marks->end(),
                     [&](const Value& m) { return document::node_type(m) == mark_type; });
}

bool all_children_have_mark(const Value& node, std::string_view mark_type) {
  const json::Array* children = document::node_content(node);
  if (!children || children->empty()) return false;
  return std::all_of(children->begin(), children->end(),
                     [&](const Value& c) { return has_mark(c, mark_type); });
}

PdfParagraph paragraph(std::string text, PdfAlign align = PdfAlign::left) {
  PdfParagraph p;
  p.text = std::move(text);
  p.align = align;
  return p;
}

PdfParagraph paragraph(StyledText text, PdfAlign align = PdfAlign::left) {
  PdfParagraph p = paragraph(std::move(text.text), align);
  p.spans = std::move(text.spans);
  return p;
}

StyledText styled_plain_text(const Value& node) {
  StyledText out;
  bool first = true;
  for (const StyledText& line : collect_inline_runs(node)) {
    if (!first) out.text += ' ';  // where a hard break was
    append_styled(out, line);
    first = false;
  }
  return out;
}

struct Flow {
  const Theme& theme;
  std::vector<PdfElement>& out;
  bool indent_next = false;  // the previous block was a paragraph with text

  void gap(double lines) { out.emplace_back(PdfGap{lines}); }

  void heading(const Value& node) {
    const Value* level = document::node_attr(node, "level");
    std::uint8_t size = theme.heading1_size;
    if (level && level->is_u64()) {
      const std::uint64_t l = level->as_u64();
      size = l == 1 ? theme.heading1_size : l == 2 ? theme.heading2_size : theme.heading3_size;
    }
    gap(0.5);
    PdfParagraph p = paragraph(styled_plain_text(node), alignment(node));
    p.size = size;
    p.bold = true;
    out.emplace_back(std::move(p));
    gap(0.3);
  }

  void text_paragraph(const Value& node) {
    std::vector<StyledText> lines = collect_inline_runs(node);
    std::string joined;
    for (const StyledText& l : lines) joined += l.text;
    if (unicode::trim_whitespace(joined).empty()) {
      gap(theme.indent_paragraphs ? 0.3 : 0.2);
      indent_next = false;
      return;
    }
    const bool bold = all_children_have_mark(node, "bold");
    const bool italic = all_children_have_mark(node, "italic");
    if (!theme.indent_paragraphs && theme.paragraph_spacing > 0)
      gap(theme.paragraph_spacing / 10.0);
    const bool indented = theme.indent_paragraphs && indent_next;
    const auto spaces =
        static_cast<std::size_t>(std::clamp(std::floor(theme.paragraph_indent / 2.0), 2.0, 24.0));
    const PdfAlign align = alignment(node);
    for (std::size_t i = 0; i < lines.size(); ++i) {
      if (lines.size() >= 2 && lines[i].text.empty()) continue;
      StyledText line;
      if (i == 0 && indented) line.text.assign(spaces, ' ');
      append_styled(line, lines[i]);
      PdfParagraph p = paragraph(std::move(line), align);
      p.bold = bold;
      p.italic = italic;
      out.emplace_back(std::move(p));
    }
    indent_next = true;
  }

  // Where a block inside a quote or a list item prints: its left inset in
  // millimetres, and italic inside a quote.
  struct Nesting {
    double inset = 0;
    bool italic = false;
  };

  void blockquote(const Value& node) {
    gap(0.3);
    nested_children(node, {theme.blockquote_indent, true});
    gap(0.3);
  }

  void list(const Value& node, bool ordered) {
    gap(0.2);
    list_items(node, ordered, {k_list_indent, false});
    gap(0.2);
  }

  // Every block of a quote or list item is a paragraph of its own, nested
  // quotes and lists indented one step more, so that no two blocks run
  // together.
  void nested_children(const Value& node, Nesting at) {
    if (const json::Array* children = document::node_content(node)) {
      for (const Value& child : *children) nested_block(child, at, {});
    }
  }

  // `prefix` (a list item's bullet or number) goes before the block's text;
  // a block without text of its own prints the prefix alone.
  void nested_block(const Value& node, Nesting at, std::string prefix) {
    const std::string_view type = document::block_type(node);
    const bool is_list = type == "bulletList" || type == "orderedList";
    if (type == "blockquote" || is_list) {
      if (!prefix.empty()) nested_text(StyledText{std::move(prefix), {}}, at);
      if (is_list) {
        list_items(node, type == "orderedList", {at.inset + k_list_indent, at.italic});
      } else {
        nested_children(node, {at.inset + theme.blockquote_indent, true});
      }
      return;
    }
    StyledText text{std::move(prefix), {}};
    append_styled(text, styled_plain_text(node));
    if (!text.text.empty()) nested_text(std::move(text), at);
  }

  void list_items(const Value& list, bool ordered, Nesting at) {
    const json::Array* items = document::node_content(list);
    if (!items) return;
    std::size_t number = 0;
    for (const Value& item : *items) {
      ++number;
      std::string prefix = ordered ? std::to_string(number) + ". " : std::string("\u2022 ");
      if (document::node_type(item) != "listItem") {
        nested_block(item, at, std::move(prefix));
        continue;
      }
      const json::Array* blocks = document::node_content(item);
      if (!blocks || blocks->empty()) {
        nested_text(StyledText{std::move(prefix), {}}, at);
        continue;
      }
      nested_block(blocks->front(), at, std::move(prefix));
      for (std::size_t i = 1; i < blocks->size(); ++i) nested_block((*blocks)[i], at, {});
    }
  }

  void nested_text(StyledText text, Nesting at) {
    PdfParagraph p = paragraph(std::move(text));
    p.italic = at.italic;
    p.inset.left = at.inset;
    out.emplace_back(std::move(p));
  }

  void code_block(const Value& node) {
    gap(0.2);
    PdfParagraph p = paragraph(node_plain_text(node));
    p.size = static_cast<std::uint8_t>(theme.body_size > 1 ? theme.body_size - 1 : 1);
    p.inset = {2, 2, 2, 6};
    out.emplace_back(std::move(p));
    gap(0.2);
  }

  void scene_break() {
    gap(0.5);
    PdfParagraph p = paragraph(theme.scene_break, PdfAlign::center);
    p.size = theme.scene_break_size.value_or(theme.body_size);
    p.ornament = true;
    out.emplace_back(std::move(p));
    gap(0.5);
  }

  void block(const Value& node) {
    const std::string_view type = document::block_type(node);
    if (type == "paragraph") {
      text_paragraph(node);
      return;
    }
    indent_next = false;
    if (type == "heading") {
      heading(node);
    } else if (type == "blockquote") {
      blockquote(node);
    } else if (type == "bulletList" || type == "orderedList") {
      list(node, type == "orderedList");
    } else if (type == "codeBlock") {
      code_block(node);
    } else if (type == "horizontalRule") {
      scene_break();
    } else {
      StyledText text = styled_plain_text(node);
      if (!text.text.empty()) out.emplace_back(paragraph(std::move(text)));
    }
  }
};

}  // namespace

void append_styled(StyledText& line, const StyledText& piece) {
  // Runs join exactly as written: the document holds every space the
  // author typed, and a space added at a mark's edge would split a word
  // ("un believable") or part a name from its possessive.
  const auto shift = static_cast<std::uint32_t>(line.text.size());
  line.text += piece.text;
  for (PdfSpan span : piece.spans) {
    span.start += shift;
    span.end += shift;
    line.spans.push_back(span);
  }
}

std::vector<StyledText> collect_inline_runs(const Value& node) {
  std::vector<StyledText> lines(1);
  if (!document::node_text(node) && document::node_type(node) == "hardBreak")
    return {StyledText{}, StyledText{}};
  collect_lines(node, lines);
  return lines;
}

std::vector<std::string> collect_inline_text(const Value& node) {
  std::vector<std::string> texts;
  for (StyledText& line : collect_inline_runs(node)) texts.push_back(std::move(line.text));
  return texts;
}

std::string node_plain_text(const Value& node) {
  std::string text;
  bool first = true;
  for (const std::string& line : collect_inline_text(node)) {
    if (!first) text += ' ';
    text += line;
    first = false;
  }
  return text;
}

void document_to_pdf_elements(const Value& doc, const Theme& theme, std::vector<PdfElement>& out,
                              std::string_view opening_title) {
  const json::Array* blocks = document::node_content(doc);
  if (!blocks) return;
  Flow flow{theme, out};
  std::size_t first = 0;
  if (!opening_title.empty() && !blocks->empty() && repeats_title((*blocks)[0], opening_title))
    first = 1;
  for (std::size_t i = first; i < blocks->size(); ++i) flow.block((*blocks)[i]);
}

bool repeats_title(const Value& block, std::string_view title) {
  // New chapters begin with a heading holding their title; the styled
  // opening already prints it.
  if (document::node_type(block) != "heading") return false;
  const std::string_view wanted = unicode::trim_whitespace(title);
  if (wanted.empty()) return false;
  const std::string text = node_plain_text(block);
  return unicode::trim_whitespace(text) == wanted;
}

}  // namespace korvi::exporter
