/*
 * Renders a document tree as an XHTML 1.1 page by appending markup to strings. render_doc_xhtml
 * builds the body first and then wraps it in the page; render_block_xhtml picks the markup by node
 * type and recurses through quotes, lists and unknown blocks, while render_inline_xhtml writes the
 * text runs. Nested calls make their own XmlWriter on the same string, so the order of the calls
 * is the order of the output. A block with nothing to show appends nothing, and its container
 * tests for that to leave itself out.
 */
#include "export/tiptap_to_xhtml.hpp"

#include <vector>

#include "base/ascii_case.hpp"
#include "base/invisible_chars.hpp"
#include "export/xml_writer.hpp"
#include "model/document.hpp"

namespace korvi::exporter {
namespace {

using json::Value;

// The style of a paragraph or heading: only the three alignments other than
// the default that CSS and the editor share; anything else gets none.
std::string_view alignment_style(const Value& node) {
  const std::string* align = document::node_attr_string(node, "textAlign");
  if (!align) return {};
  if (*align == "center") return "text-align: center";
  if (*align == "right") return "text-align: right";
  if (*align == "justify") return "text-align: justify";
  return {};
}

// "<tag>" or "<tag style=\"text-align: …\">".
void open_aligned(XmlWriter& w, XmlName tag, const Value& node) {
  const std::string_view style = alignment_style(node);
  if (style.empty()) {
    w.open(tag);
  } else {
    w.open(tag, {{"style", style}});
  }
}

// Indexed by heading_level minus one, which stays within 0 to 5 because that function returns 1 to
// 6.
constexpr XmlName k_heading_tags[] = {"h1", "h2", "h3", "h4", "h5", "h6"};

// XHTML has h1 to h6: deeper levels are h6, level 0 and unusable values h1.
int heading_level(const Value& node) {
  const Value* level = document::node_attr(node, "level");
  if (!level || !level->is_u64()) return 1;
  const std::uint64_t l = level->as_u64();
  if (l == 0) return 1;
  // Compared before the cast, so a huge level cannot overflow int; level 9 gives 6.
  return l > 6 ? 6 : static_cast<int>(l);
}

void render_children_as_blocks(const Value& node, std::string& out, const XhtmlContext& context) {
  if (const json::Array* children = document::node_content(node)) {
    for (const Value& child : *children) render_block_xhtml(child, out, context);
  }
}

void render_image(const Value& node, std::string& out, const XhtmlContext& context) {
  // Every early return here comes before the first write, so a picture that is left out leaves no
  // empty div, and a quote holding only that picture disappears too.
  if (!context.images) return;
  const std::string* src = document::node_attr_string(node, "src");
  if (!src) return;
  auto picture = decode_picture_data_url(*src);
  if (!picture) return;
  const std::optional<std::string> href = context.images(std::move(*picture));
  if (!href) return;
  const std::string* alt = document::node_attr_string(node, "alt");
  // XHTML 1.1 has no figure element; the div carries the same meaning.
  XmlWriter w(out);
  w.open("div", {{"class", "figure"}});
  // XHTML requires `alt` on every img, so it is written even when the node has none.
  w.empty("img", {{"src", *href}, {"alt", alt ? std::string_view(*alt) : std::string_view{}}});
  w.close("div").newline();
}

}  // namespace

std::string safe_link_target(std::string_view href) {
  const std::string lower = ascii_lower(href.substr(0, 8));
  if (!lower.starts_with("http:") && !lower.starts_with("https:") && !lower.starts_with("mailto:"))
    return "#";
  static constexpr std::string_view k_unsafe = " \"<>\\^`{|}";
  std::string out;
  out.reserve(href.size());
  for (char ch : href) {
    const auto c = static_cast<unsigned char>(ch);
    // These bytes are percent-encoded one at a time, so "é" in UTF-8, C3 A9, becomes "%C3%A9". A
    // "%" is kept as it is, so an existing "%20" does not turn into "%2520". The unsigned value
    // matters: a negative char would give an index outside `hex`.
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

std::string render_doc_xhtml(const Value& doc, std::string_view title,
                             std::string_view stylesheet_href, const XhtmlContext& context) {
  std::string body;
  render_children_as_blocks(doc, body, context);
  // A page's body must hold a block: a section with nothing to show (no
  // blocks, or only empty lists, quotes and pictures left out) is one empty
  // paragraph, as a new section is.
  if (body.empty()) XmlWriter(body).open("p").close("p").newline();

  std::string page;
  page.reserve(body.size() + 512);
  XmlWriter w(page);
  w.declaration();
  w.markup(k_xhtml11_doctype).newline();
  w.open("html", {{"xmlns", "http://www.w3.org/1999/xhtml"},
                  {"xmlns:epub", "http://www.idpf.org/2007/ops"},
                  {"lang", context.language},
                  {"xml:lang", context.language}});
  w.newline().open("head").newline();
  w.indent(1)
      .empty("meta", {{"http-equiv", "Content-Type"}, {"content", "text/html; charset=UTF-8"}})
      .newline();
  w.indent(1).element("title", title).newline();
  w.indent(1)
      .empty("link", {{"rel", "stylesheet"}, {"type", "text/css"}, {"href", stylesheet_href}})
      .newline();
  w.close("head").newline().open("body").newline();
  page += body;  // rendered through the same writer
  w.newline().close("body").newline().close("html");
  return page;
}

void render_block_xhtml(const Value& node, std::string& out, const XhtmlContext& context) {
  const std::string_view type = document::block_type(node);

  XmlWriter w(out);
  if (type == "paragraph") {
    open_aligned(w, "p", node);
    render_inline_xhtml(node, out);
    w.close("p").newline();
  } else if (type == "heading") {
    const XmlName tag = k_heading_tags[heading_level(node) - 1];
    open_aligned(w, tag, node);
    render_inline_xhtml(node, out);
    w.close(tag).newline();
  } else if (type == "blockquote") {
    // A block quote must hold at least one block in XHTML 1.1.
    std::string inner;
    // Rendered aside first, because whether the quote holds a block is known only afterwards, and
    // the opening tag must not be written for an empty one.
    render_children_as_blocks(node, inner, context);
    if (inner.empty()) return;
    w.open("blockquote").newline();
    out += inner;  // rendered through the same writer
    w.close("blockquote").newline();
  } else if (type == "bulletList" || type == "orderedList") {
    // A list must hold at least one item; XHTML 1.1 has no start number.
    std::string items;
    // Stays empty only when the list has no listItem child; an item without content still gives an
    // empty li.
    render_list_item_xhtml(node, items, context);
    if (items.empty()) return;
    const XmlName tag = type == "bulletList" ? XmlName("ul") : XmlName("ol");
    w.open(tag).newline();
    out += items;  // rendered through the same writer
    w.close(tag).newline();
  } else if (type == "codeBlock") {
    // No newline after the opening tags, unlike quotes and lists: inside pre it would print.
    w.open("pre").open("code");
    if (const json::Array* children = document::node_content(node)) {
      for (const Value& child : *children) {
        if (const std::string* text = document::node_text(child)) w.text(*text);
      }
    }
    w.close("code").close("pre").newline();
  } else if (type == "horizontalRule") {
    w.empty("hr").newline();
  } else if (type == "hardBreak") {
    // A line break may not stand alone between blocks.
    w.open("p").empty("br").close("p").newline();
  } else if (type == "image") {
    render_image(node, out, context);
  } else {
    // An unknown type adds no tag of its own; its child blocks take its place.
    render_children_as_blocks(node, out, context);
  }
}

void render_list_item_xhtml(const Value& list, std::string& out, const XhtmlContext& context) {
  const json::Array* items = document::node_content(list);
  if (!items) return;
  for (const Value& item : *items) {
    if (document::node_type(item) != "listItem") continue;
    XmlWriter w(out);
    w.open("li");
    const json::Array* children = document::node_content(item);
    // An item of one paragraph prints without a p, as "<li>text</li>". With two blocks, each keeps
    // its own tags, which keeps them apart.
    if (children && children->size() == 1 && document::node_type((*children)[0]) == "paragraph") {
      render_inline_xhtml((*children)[0], out);
    } else {
      render_children_as_blocks(item, out, context);
    }
    w.close("li").newline();
  }
}

void render_inline_xhtml(const Value& node, std::string& out) {
  const json::Array* children = document::node_content(node);
  if (!children) return;
  XmlWriter w(out);
  std::vector<XmlName> open_tags;
  for (const Value& child : *children) {
    const std::string_view type = document::node_type(child);
    if (type == "hardBreak") {
      w.empty("br");
      continue;
    }
    if (type != "text") continue;

    // Each text run opens and closes its own tags, so the list starts empty for every child. A run
    // "hi" marked bold and italic gives "<strong><em>hi</em></strong>"; an unknown mark adds no
    // tag, but the text still prints.
    open_tags.clear();
    bool in_link = false;
    if (const json::Array* marks = document::node_marks(child)) {
      for (const Value& mark : *marks) {
        const std::string_view mt = document::node_type(mark);
        if (mt == "bold") {
          w.open("strong");
          open_tags.push_back("strong");
        } else if (mt == "italic") {
          w.open("em");
          open_tags.push_back("em");
        } else if (mt == "strike") {
          w.open("span", {{"style", "text-decoration: line-through"}});
          open_tags.push_back("span");
        } else if (mt == "code") {
          w.open("code");
          open_tags.push_back("code");
        } else if (mt == "underline") {
          w.open("span", {{"class", "underline"}});
          open_tags.push_back("span");
        } else if (mt == "subscript") {
          w.open("sub");
          open_tags.push_back("sub");
        } else if (mt == "superscript") {
          w.open("sup");
          open_tags.push_back("sup");
        } else if (mt == "link") {
          // The skipped link is not put on `open_tags` either, so no closing tag is written for
          // it.
          if (in_link) continue;  // links do not nest
          in_link = true;
          const std::string* href = document::node_attr_string(mark, "href");
          w.open("a", {{"href", href ? safe_link_target(*href) : std::string("#")}});
          open_tags.push_back("a");
        }
      }
    }
    if (const std::string* text = document::node_text(child)) w.text(strip_invisible_chars(*text));
    // Closed in the reverse order, so the tags nest.
    for (auto tag = open_tags.rbegin(); tag != open_tags.rend(); ++tag) w.close(*tag);
  }
}

}  // namespace korvi::exporter
