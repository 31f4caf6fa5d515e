#pragma once
// A small writer for the XML files of an EPUB (package document, NCX, tables
// of contents, XHTML pages). Tag names, attribute names and fixed markup are
// compile-time texts of the program; everything else — titles, author names,
// a book's text, link targets — goes in as a value and is always escaped on
// the way out, so no text of a book can reach the markup unescaped.
#include <initializer_list>
#include <string>
#include <string_view>

namespace korvi::exporter {

// XML escaping of the five special characters ("&" first).
std::string escape_xhtml(std::string_view text);

// Markup spelled by the program itself. The constructor only runs at compile
// time, so a runtime string (a value from the book) cannot become markup.
class XmlName {
 public:
  consteval XmlName(const char* text) : text_(text) {}  // NOLINT: implicit on purpose
  constexpr std::string_view text() const { return text_; }

 private:
  std::string_view text_;
};

// The document type of every XHTML 1.1 page of the book.
inline constexpr XmlName k_xhtml11_doctype =
    "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.1//EN\" "
    "\"http://www.w3.org/TR/xhtml11/DTD/xhtml11.dtd\">";

struct XmlAttribute {
  XmlName name;
  std::string_view value;  // escaped when written
};

using XmlAttributes = std::initializer_list<XmlAttribute>;

class XmlWriter {
 public:
  // Appends to `out`, which must outlive the writer.
  explicit XmlWriter(std::string& out) : out_(out) {}

  // The declaration line every file starts with, with its line feed.
  XmlWriter& declaration();
  // Fixed markup such as a document type declaration.
  XmlWriter& markup(XmlName fixed);
  // Character data: C0 controls XML forbids are dropped, ill-formed UTF-8
  // reads as U+FFFD, and the five special characters are escaped.
  XmlWriter& text(std::string_view value);
  // "<tag a=\"v\">"
  XmlWriter& open(XmlName tag, XmlAttributes attributes = {});
  // "</tag>"
  XmlWriter& close(XmlName tag);
  // "<tag a=\"v\" />"
  XmlWriter& empty(XmlName tag, XmlAttributes attributes = {});
  // "<tag a=\"v\">text</tag>"
  XmlWriter& element(XmlName tag, XmlAttributes attributes, std::string_view value);
  XmlWriter& element(XmlName tag, std::string_view value) { return element(tag, {}, value); }
  // Two spaces per level, at the start of a line.
  XmlWriter& indent(int level);
  XmlWriter& newline();

 private:
  void start_tag(XmlName tag, XmlAttributes attributes);

  std::string& out_;
};

}  // namespace korvi::exporter
