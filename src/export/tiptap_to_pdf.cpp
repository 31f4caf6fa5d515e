#include "export/tiptap_to_pdf.hpp"

#include <algorithm>
#include <cmath>

#include "export/text_utils.hpp"
#include "project/invisible_chars.hpp"
#include "base/unicode/unicode.hpp"

namespace korvi::exporter {
namespace {

using json::Value;

const std::string k_paragraph = "paragraph";

const std::string& node_type(const Value& node) {
  const std::string* t = node.find_string("type");
  return t ? *t : k_paragraph;
}

const Value* attr(const Value& node, std::string_view key) {
  const Value* attrs = node.find("attrs");
  return attrs ? attrs->find(key) : nullptr;
}

PdfAlign alignment(const Value& node) {
  const Value* a = attr(node, "textAlign");
  if (a && a->is_string()) {
    if (a->as_string() == "right") return PdfAlign::right;
    if (a->as_string() == "center") return PdfAlign::center;
  }
  return PdfAlign::left;
}

char32_t last_code_point(std::string_view s) {
  std::size_t start = s.size();
  while (start > 0 && (static_cast<unsigned char>(s[start - 1]) & 0xC0) == 0x80) --start;
  if (start > 0) --start;
  char32_t c = 0;
  unicode::next_code_point(s, start, c);
  return c;
}

char32_t first_code_point(std::string_view s) {
  std::size_t pos = 0;
  char32_t c = 0;
  unicode::next_code_point(s, pos, c);
  return c;
}

// Runs join without a space after an opening quote, bracket or dash, and
// before punctuation that closes a word.
bool needs_space_between(std::string_view line, std::string_view piece) {
  const char32_t end = last_code_point(line);
  if (unicode::is_whitespace(end)) return false;
  switch (end) {
    case U'"': case U'(': case U'-': case U'\u2013': case U'\u2014': case U'\u201C':
      return false;
    default:
      break;
  }
  const char32_t begin = first_code_point(piece);
  if (unicode::is_whitespace(begin)) return false;
  switch (begin) {
    case U'.': case U',': case U';': case U':': case U'!': case U'?': case U'"': case U')':
    case U'-': case U'\u2013': case U'\u2014': case U'\u201D':
      return false;
    default:
      return true;
  }
}

void append_piece(std::string& line, const std::string& piece) {
  if (piece.empty()) return;
  if (!line.empty() && needs_space_between(line, piece)) line += ' ';
  line += piece;
}

void collect_lines(const Value& node, std::vector<std::string>& lines) {
  // `lines` holds the current line at its back; this node's text continues it.
  if (const std::string* text = node.find_string("text")) {
    append_piece(lines.back(), project::strip_invisible_chars(*text));
    return;
  }
  const json::Array* children = node.find_array("content");
  if (!children) return;
  for (const Value& child : *children) {
    const std::string* type = child.find_string("type");
    if (type && *type == "hardBreak") {
      lines.emplace_back();
      continue;
    }
    // A child's first line continues ours; each further one is a new line.
    std::vector<std::string> child_lines(1);
    collect_lines(child, child_lines);
    append_piece(lines.back(), child_lines.front());
    for (std::size_t i = 1; i < child_lines.size(); ++i) lines.push_back(std::move(child_lines[i]));
  }
}

bool has_mark(const Value& node, std::string_view mark_type) {
  const json::Array* marks = node.find_array("marks");
  if (!marks) return false;
  return std::any_of(marks->begin(), marks->end(), [&](const Value& m) {
    const std::string* t = m.find_string("type");
    return t && *t == mark_type;
  });
}

bool all_children_have_mark(const Value& node, std::string_view mark_type) {
  const json::Array* children = node.find_array("content");
  if (!children || children->empty()) return false;
  return std::all_of(children->begin(), children->end(), [&](const Value& c) { return has_mark(c, mark_type); });
}

PdfParagraph paragraph(std::string text, PdfAlign align = PdfAlign::left) {
  PdfParagraph p;
  p.text = std::move(text);
  p.align = align;
  return p;
}

struct Flow {
  const Theme& theme;
  std::vector<PdfElement>& out;
  bool indent_next = false;  // the previous block was a paragraph with text

  void gap(double lines) { out.emplace_back(PdfGap{lines}); }

  void heading(const Value& node) {
    const Value* level = attr(node, "level");
    std::uint8_t size = theme.heading1_size;
    if (level && level->is_u64()) {
      const std::uint64_t l = level->as_u64();
      size = l == 1 ? theme.heading1_size : l == 2 ? theme.heading2_size : theme.heading3_size;
    }
    gap(0.5);
    PdfParagraph p = paragraph(node_plain_text(node), alignment(node));
    p.size = size;
    p.bold = true;
    out.emplace_back(std::move(p));
    gap(0.3);
  }

  void text_paragraph(const Value& node) {
    std::vector<std::string> lines = collect_inline_text(node);
    std::string joined;
    for (const std::string& l : lines) joined += l;
    if (unicode::trim_whitespace(joined).empty()) {
      gap(theme.indent_paragraphs ? 0.3 : 0.2);
      indent_next = false;
      return;
    }
    const bool bold = all_children_have_mark(node, "bold");
    const bool italic = all_children_have_mark(node, "italic");
    if (!theme.indent_paragraphs && theme.paragraph_spacing > 0) gap(theme.paragraph_spacing / 10.0);
    const bool indented = theme.indent_paragraphs && indent_next;
    const auto spaces =
        static_cast<std::size_t>(std::clamp(std::floor(theme.paragraph_indent / 2.0), 2.0, 24.0));
    const PdfAlign align = alignment(node);
    for (std::size_t i = 0; i < lines.size(); ++i) {
      if (lines.size() >= 2 && lines[i].empty()) continue;
      PdfParagraph p = paragraph(i == 0 && indented ? std::string(spaces, ' ') + lines[i] : lines[i], align);
      p.bold = bold;
      p.italic = italic;
      out.emplace_back(std::move(p));
    }
    indent_next = true;
  }

  void blockquote(const Value& node) {
    gap(0.3);
    if (const json::Array* children = node.find_array("content")) {
      for (const Value& child : *children) {
        std::string text = node_plain_text(child);
        if (text.empty()) continue;
        PdfParagraph p = paragraph(std::move(text));
        p.italic = true;
        p.inset.left = theme.blockquote_indent;
        out.emplace_back(std::move(p));
      }
    }
    gap(0.3);
  }

  void list(const Value& node, bool ordered) {
    gap(0.2);
    if (const json::Array* items = node.find_array("content")) {
      std::size_t number = 0;
      for (const Value& item : *items) {
        ++number;
        std::string text = ordered ? std::to_string(number) + ". " : std::string("\u2022 ");
        bool first = true;
        if (const json::Array* parts = item.find_array("content")) {
          for (const Value& part : *parts) {
            if (!first) text += ' ';
            text += node_plain_text(part);
            first = false;
          }
        }
        PdfParagraph p = paragraph(std::move(text));
        p.inset.left = 8;
        out.emplace_back(std::move(p));
      }
    }
    gap(0.2);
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
    out.emplace_back(std::move(p));
    gap(0.5);
  }

  void block(const Value& node) {
    const std::string& type = node_type(node);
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
      std::string text = node_plain_text(node);
      if (!text.empty()) out.emplace_back(paragraph(std::move(text)));
    }
  }
};

}  // namespace

std::vector<std::string> collect_inline_text(const Value& node) {
  std::vector<std::string> lines(1);
  if (!node.find_string("text")) {
    const std::string* type = node.find_string("type");
    if (type && *type == "hardBreak") return {std::string(), std::string()};
  }
  collect_lines(node, lines);
  return lines;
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

void document_to_pdf_elements(const Value& doc, const Theme& theme, std::vector<PdfElement>& out) {
  const json::Array* blocks = doc.find_array("content");
  if (!blocks) return;
  Flow flow{theme, out};
  for (const Value& block : *blocks) flow.block(block);
}

}  // namespace korvi::exporter
