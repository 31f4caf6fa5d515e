/*
 * Appends XML to one string owned by the caller, with no tree and no record of open tags, so
 * callers must close elements in the right order themselves. Names and fixed markup are copied as
 * they are, while character data and attribute values both go through append_xml_text, which
 * filters and escapes them. The methods that write a tag with attributes share start_tag and
 * differ only in how they end it. escape_xhtml stands apart: it escapes but drops or repairs
 * nothing.
 */
#include "export/xml_writer.hpp"

#include "base/unicode/unicode.hpp"

namespace korvi::exporter {
namespace {

void append_escaped(std::string& out, char c) {
  switch (c) {
    case '&':
      out += "&amp;";
      break;
    case '<':
      out += "&lt;";
      break;
    case '>':
      out += "&gt;";
      break;
    case '"':
      out += "&quot;";
      break;
    case '\'':
      out += "&apos;";
      break;
    default:
      out += c;
  }
}

// What XML 1.0 allows of `value`, escaped, in one pass: the controls it
// forbids (all C0 but tab, line feed and carriage return; U+FFFE, U+FFFF) are
// dropped and ill-formed UTF-8 becomes U+FFFD, so the file always parses.
void append_xml_text(std::string& out, std::string_view value) {
  // A lower bound only: each escape makes the output longer than the input.
  out.reserve(out.size() + value.size());
  std::size_t pos = 0;
  while (pos < value.size()) {
    const auto b = static_cast<unsigned char>(value[pos]);
    if (b >= 0x20 && b < 0x80) {  // the common case, byte by byte
      append_escaped(out, static_cast<char>(b));
      ++pos;
      continue;
    }
    // next_code_point moves pos past the sequence, so its start is kept for copying the original
    // bytes below.
    const std::size_t start = pos;
    char32_t c = 0;
    unicode::next_code_point(value, pos, c);
    if (c < 0x20 && c != 0x09 && c != 0x0A && c != 0x0D) continue;
    if (c == 0xFFFE || c == 0xFFFF) continue;
    if (c == unicode::replacement_character) {
      unicode::append_utf8(out, c);  // the original bytes may be ill-formed
      continue;
    }
    out.append(value.substr(start, pos - start));
  }
}

}  // namespace

// Going byte by byte is enough for UTF-8, since the bytes of a multi-byte character are all 0x80
// or above and never match one of the five.
std::string escape_xhtml(std::string_view text) {
  std::string out;
  out.reserve(text.size() + text.size() / 8);
  for (char c : text) append_escaped(out, c);
  return out;
}

XmlWriter& XmlWriter::declaration() {
  out_ += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  return *this;
}

XmlWriter& XmlWriter::markup(XmlName fixed) {
  out_ += fixed.text();
  return *this;
}

XmlWriter& XmlWriter::text(std::string_view value) {
  append_xml_text(out_, value);
  return *this;
}

// Leaves the tag unfinished, so that the caller can end it with ">" or " />".
void XmlWriter::start_tag(XmlName tag, XmlAttributes attributes) {
  out_ += '<';
  out_ += tag.text();
  for (const XmlAttribute& a : attributes) {
    out_ += ' ';
    out_ += a.name.text();
    out_ += "=\"";
    append_xml_text(out_, a.value);
    out_ += '"';
  }
}

XmlWriter& XmlWriter::open(XmlName tag, XmlAttributes attributes) {
  start_tag(tag, attributes);
  out_ += '>';
  return *this;
}

XmlWriter& XmlWriter::close(XmlName tag) {
  out_ += "</";
  out_ += tag.text();
  out_ += '>';
  return *this;
}

XmlWriter& XmlWriter::empty(XmlName tag, XmlAttributes attributes) {
  start_tag(tag, attributes);
  out_ += " />";
  return *this;
}

XmlWriter& XmlWriter::element(XmlName tag, XmlAttributes attributes, std::string_view value) {
  open(tag, attributes);
  text(value);
  return close(tag);
}

// The level must not be negative, as the cast would turn it into a huge count.
XmlWriter& XmlWriter::indent(int level) {
  out_.append(static_cast<std::size_t>(level) * 2, ' ');
  return *this;
}

XmlWriter& XmlWriter::newline() {
  out_ += '\n';
  return *this;
}

}  // namespace korvi::exporter
