#include "export/tiptap_to_xhtml.hpp"

#include "export/text_utils.hpp"
#include "project/invisible_chars.hpp"

namespace korvi::exporter {
namespace {

using json::Value;

const std::string& node_type_or(const Value& node, const std::string& fallback) {
  const std::string* t = node.find_string("type");
  return t ? *t : fallback;
}

const Value* attr(const Value& node, std::string_view key) {
  const Value* attrs = node.find("attrs");
  return attrs ? attrs->find(key) : nullptr;
}

const std::string* attr_string(const Value& node, std::string_view key) {
  const Value* v = attr(node, key);
  return v && v->is_string() ? &v->as_string() : nullptr;
}

// Text from the document as it may stand in XML character data.
void append_text(std::string& out, std::string_view text) {
  out += escape_xhtml(xml_safe_text(text));
}

// The style part of a paragraph or heading: only the four alignments CSS and
// the editor share; left is the default and needs none.
std::string alignment_attribute(const Value& node) {
  const std::string* align = attr_string(node, "textAlign");
  if (!align) return {};
  if (*align == "center" || *align == "right" || *align == "justify") {
    return " style=\"text-align: " + *align + "\"";
  }
  return {};
}

// XHTML has h1 to h6: deeper levels are h6, level 0 and unusable values h1.
int heading_level(const Value& node) {
  const Value* level = attr(node, "level");
  if (!level || !level->is_u64()) return 1;
  const std::uint64_t l = level->as_u64();
  if (l == 0) return 1;
  return l > 6 ? 6 : static_cast<int>(l);
}

void render_children_as_blocks(const Value& node, std::string& out, const XhtmlContext& context) {
  if (const json::Array* children = node.find_array("content")) {
    for (const Value& child : *children) render_block_xhtml(child, out, context);
  }
}

void render_image(const Value& node, std::string& out, const XhtmlContext& context) {
  if (!context.images) return;
  const std::string* src = attr_string(node, "src");
  if (!src) return;
  auto picture = decode_picture_data_url(*src);
  if (!picture) return;
  const std::optional<std::string> href = context.images(std::move(*picture));
  if (!href) return;
  const std::string* alt = attr_string(node, "alt");
  // XHTML 1.1 has no figure element; the div carries the same meaning.
  out += "<div class=\"figure\"><img src=\"";
  out += escape_xhtml(*href);
  out += "\" alt=\"";
  if (alt) append_text(out, *alt);
  out += "\" /></div>\n";
}

}  // namespace

std::string escape_xhtml(std::string_view text) {
  std::string out;
  out.reserve(text.size() + text.size() / 8);
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&apos;"; break;
      default: out += c;
    }
  }
  return out;
}

std::string safe_link_target(std::string_view href) {
  const std::string lower = ascii_lower(href.substr(0, 8));
  if (!lower.starts_with("http:") && !lower.starts_with("https:") && !lower.starts_with("mailto:")) return "#";
  static constexpr std::string_view k_unsafe = " \"<>\\^`{|}";
  std::string out;
  out.reserve(href.size());
  for (char ch : href) {
    const auto c = static_cast<unsigned char>(ch);
    if (c <= 0x20 || c >= 0x7F || k_unsafe.find(ch) != std::string_view::npos) {
      static constexpr char hex[] = "0123456789ABCDEF";
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 0xF];
    } else {
      out += ch;
    }
  }
  return out;
}

std::string render_doc_xhtml(const Value& doc, std::string_view title, std::string_view stylesheet_href,
                             const XhtmlContext& context) {
  std::string body;
  render_children_as_blocks(doc, body, context);

  const std::string lang = escape_xhtml(context.language);
  std::string page;
  page.reserve(body.size() + 512);
  page += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  page += "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.1//EN\" \"http://www.w3.org/TR/xhtml11/DTD/xhtml11.dtd\">\n";
  page += "<html xmlns=\"http://www.w3.org/1999/xhtml\" xmlns:epub=\"http://www.idpf.org/2007/ops\" lang=\"";
  page += lang;
  page += "\" xml:lang=\"";
  page += lang;
  page += "\">\n<head>\n  <meta http-equiv=\"Content-Type\" content=\"text/html; charset=UTF-8\" />\n  <title>";
  append_text(page, title);
  page += "</title>\n  <link rel=\"stylesheet\" type=\"text/css\" href=\"";
  page += stylesheet_href;
  page += "\" />\n</head>\n<body>\n";
  page += body;
  page += "\n</body>\n</html>";
  return page;
}

void render_block_xhtml(const Value& node, std::string& out, const XhtmlContext& context) {
  static const std::string k_paragraph = "paragraph";
  const std::string& type = node_type_or(node, k_paragraph);

  if (type == "paragraph") {
    out += "<p";
    out += alignment_attribute(node);
    out += '>';
    render_inline_xhtml(node, out);
    out += "</p>\n";
  } else if (type == "heading") {
    const char level = static_cast<char>('0' + heading_level(node));
    out += "<h";
    out += level;
    out += alignment_attribute(node);
    out += '>';
    render_inline_xhtml(node, out);
    out += "</h";
    out += level;
    out += ">\n";
  } else if (type == "blockquote") {
    // A block quote must hold at least one block in XHTML 1.1.
    std::string inner;
    render_children_as_blocks(node, inner, context);
    if (inner.empty()) return;
    out += "<blockquote>\n";
    out += inner;
    out += "</blockquote>\n";
  } else if (type == "bulletList" || type == "orderedList") {
    // A list must hold at least one item; XHTML 1.1 has no start number.
    std::string items;
    render_list_item_xhtml(node, items, context);
    if (items.empty()) return;
    const char* tag = type == "bulletList" ? "ul" : "ol";
    out += '<';
    out += tag;
    out += ">\n";
    out += items;
    out += "</";
    out += tag;
    out += ">\n";
  } else if (type == "codeBlock") {
    out += "<pre><code>";
    if (const json::Array* children = node.find_array("content")) {
      for (const Value& child : *children) {
        if (const std::string* text = child.find_string("text")) append_text(out, *text);
      }
    }
    out += "</code></pre>\n";
  } else if (type == "horizontalRule") {
    out += "<hr />\n";
  } else if (type == "hardBreak") {
    // A line break may not stand alone between blocks.
    out += "<p><br /></p>\n";
  } else if (type == "image") {
    render_image(node, out, context);
  } else {
    render_children_as_blocks(node, out, context);
  }
}

void render_list_item_xhtml(const Value& list, std::string& out, const XhtmlContext& context) {
  const json::Array* items = list.find_array("content");
  if (!items) return;
  for (const Value& item : *items) {
    const std::string* type = item.find_string("type");
    if (!type || *type != "listItem") continue;
    out += "<li>";
    const json::Array* children = item.find_array("content");
    const std::string* first_type =
        children && children->size() == 1 ? (*children)[0].find_string("type") : nullptr;
    if (first_type && *first_type == "paragraph") {
      render_inline_xhtml((*children)[0], out);
    } else {
      render_children_as_blocks(item, out, context);
    }
    out += "</li>\n";
  }
}

void render_inline_xhtml(const Value& node, std::string& out) {
  const json::Array* children = node.find_array("content");
  if (!children) return;
  std::string closing;
  for (const Value& child : *children) {
    const std::string* type = child.find_string("type");
    if (!type) continue;
    if (*type == "hardBreak") {
      out += "<br />";
      continue;
    }
    if (*type != "text") continue;

    closing.clear();
    bool in_link = false;
    if (const json::Array* marks = child.find_array("marks")) {
      for (const Value& mark : *marks) {
        const std::string* mt = mark.find_string("type");
        if (!mt) continue;
        std::string_view open, close;
        std::string link_open;
        if (*mt == "bold") { open = "<strong>"; close = "</strong>"; }
        else if (*mt == "italic") { open = "<em>"; close = "</em>"; }
        else if (*mt == "strike") { open = "<span style=\"text-decoration: line-through\">"; close = "</span>"; }
        else if (*mt == "code") { open = "<code>"; close = "</code>"; }
        else if (*mt == "underline") { open = "<span class=\"underline\">"; close = "</span>"; }
        else if (*mt == "subscript") { open = "<sub>"; close = "</sub>"; }
        else if (*mt == "superscript") { open = "<sup>"; close = "</sup>"; }
        else if (*mt == "link") {
          if (in_link) continue;  // links do not nest
          in_link = true;
          const Value* attrs = mark.find("attrs");
          const std::string* href = attrs ? attrs->find_string("href") : nullptr;
          link_open = "<a href=\"";
          link_open += href ? escape_xhtml(safe_link_target(*href)) : "#";
          link_open += "\">";
          open = link_open;
          close = "</a>";
        } else {
          continue;
        }
        out += open;
        closing.insert(0, close);
      }
    }
    if (const std::string* text = child.find_string("text")) {
      append_text(out, project::strip_invisible_chars(*text));
    }
    out += closing;
  }
}

}  // namespace korvi::exporter
