#pragma once
// One section document (the editor's JSON tree) to one XHTML 1.1 page of an
// EPUB 2 book. A pure text transformation: unknown nodes and keys of the wrong
// JSON type are passed over by fixed rules, never an error.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "base/json_value.hpp"
#include "export/data_url.hpp"
#include "export/xml_writer.hpp"

namespace korvi::exporter {

// Receives a picture embedded in the document and answers the href under
// which the page may show it, or nothing to leave the picture out.
using ImageSink = std::function<std::optional<std::string>(EmbeddedPicture picture)>;

struct XhtmlContext {
  std::string_view language = "en";  // lang and xml:lang of the page
  ImageSink images;                  // none: pictures are left out
};

// The whole page; `title` is escaped, `stylesheet_href` is used as given.
std::string render_doc_xhtml(const json::Value& doc, std::string_view title,
                             std::string_view stylesheet_href, const XhtmlContext& context = {});

// One block node, appended to `out`.
void render_block_xhtml(const json::Value& node, std::string& out, const XhtmlContext& context);

// The "listItem" children of a list node, appended to `out`.
void render_list_item_xhtml(const json::Value& list, std::string& out, const XhtmlContext& context);

// The inline children (text runs with their marks, hard breaks) of a node.
void render_inline_xhtml(const json::Value& node, std::string& out);

// The link target a book may carry: http:, https: and mailto: addresses are
// kept (characters a URI may not hold percent-encoded); anything else, such
// as javascript:, file: or a relative path, and anchors, which would point to
// no element of the page, become "#".
std::string safe_link_target(std::string_view href);

}  // namespace korvi::exporter
