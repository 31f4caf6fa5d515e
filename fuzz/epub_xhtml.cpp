// Fuzzes the XHTML pages and the package files of an EPUB with hostile
// documents and titles. Whatever goes in, every file must be well-formed XML
// that an e-reader parses, and nothing in it may run: no script element, no
// event attribute, no javascript: link.
#include <libxml/parser.h>
#include <libxml/tree.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "base/json_text.hpp"
#include "export/epub_package.hpp"
#include "export/tiptap_to_xhtml.hpp"

namespace {

void check(bool condition) {
  if (!condition) std::abort();
}

bool is_well_formed(const std::string& text) {
  // No network, no external entities: the DTD named by the doctype is never
  // fetched, only the text itself is parsed.
  xmlDocPtr doc = xmlReadMemory(text.data(), static_cast<int>(text.size()), "page.xhtml", "UTF-8",
                                XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
  if (!doc) return false;
  xmlFreeDoc(doc);
  return true;
}

bool has_active_content(const xmlNode* node) {
  for (const xmlNode* n = node; n; n = n->next) {
    if (n->type != XML_ELEMENT_NODE) continue;
    const std::string_view name(reinterpret_cast<const char*>(n->name));
    if (name == "script" || name == "iframe" || name == "object" || name == "embed") return true;
    for (const xmlAttr* a = n->properties; a; a = a->next) {
      const std::string_view attr(reinterpret_cast<const char*>(a->name));
      if (attr.size() > 2 && (attr[0] == 'o' || attr[0] == 'O') &&
          (attr[1] == 'n' || attr[1] == 'N'))
        return true;
      xmlChar* value = xmlNodeListGetString(n->doc, a->children, 1);
      std::string v = value ? reinterpret_cast<const char*>(value) : "";
      xmlFree(value);
      for (char& c : v) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
      // What runs is a link whose scheme is javascript: (as a reader sees it,
      // after leading spaces); "mailto:javascript:x" only addresses a mail.
      const std::size_t start = v.find_first_not_of(" \t\n\r\f");
      if (start != std::string::npos && v.compare(start, 11, "javascript:") == 0) return true;
    }
    if (has_active_content(n->children)) return true;
  }
  return false;
}

void check_page(const std::string& text) {
  xmlDocPtr doc = xmlReadMemory(text.data(), static_cast<int>(text.size()), "page.xhtml", "UTF-8",
                                XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
  check(doc != nullptr);
  check(!has_active_content(xmlDocGetRootElement(doc)));
  xmlFreeDoc(doc);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  // The first line is a title, the rest a section document.
  const std::size_t cut = input.find('\n');
  const std::string_view title =
      cut == std::string_view::npos ? std::string_view{} : input.substr(0, cut);
  const std::string_view doc_text = cut == std::string_view::npos ? input : input.substr(cut + 1);

  auto doc = korvi::json::parse_json(doc_text);
  if (!doc.ok()) return 0;
  using namespace korvi::exporter;
  const std::string page = render_doc_xhtml(*doc, title, "stylesheet.css");
  check_page(page);

  EpubBook book;
  book.metadata = {std::string(title), std::string(title), "en",
                   std::string(title), std::string(title), std::string(title)};
  book.pages.push_back(
      {content_page_name(0), std::string(title), guide_type_for_entry("chapter", title), page});
  check(is_well_formed(package_document(book)));
  check(is_well_formed(ncx_document(book)));
  check_page(toc_page(book, true));
  check_page(toc_page(book, false));
  return 0;
}
