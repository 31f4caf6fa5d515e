/*
 * Checks the XML text that XmlWriter appends to a string owned by the caller. One table of values
 * runs through both character data and attributes, since the two must escape alike. Another test
 * chains calls to pin the layout of tags, and the last one covers the bare escape function, which
 * does less than the writer.
 */
#include "export/xml_writer.hpp"

#include <gtest/gtest.h>

#include <string>

namespace korvi::exporter {
namespace {

struct TextCase {
  const char* label;
  // A std::string, so a value may contain a zero byte; the row with controls passes its length, 7,
  // because the literal would otherwise end at that byte.
  std::string value;
  std::string written;
};

// What a value becomes, the same in character data and in attribute values.
const TextCase k_text_cases[] = {
    {"plain", "Chapter One", "Chapter One"},
    {"the five specials", "Tom & 'Jerry' <\"x\">",
     "Tom &amp; &apos;Jerry&apos; &lt;&quot;x&quot;&gt;"},
    {"markup is only text", "</title><script>alert(1)</script>",
     "&lt;/title&gt;&lt;script&gt;alert(1)&lt;/script&gt;"},
    {"controls XML forbids",
     std::string("a\x01"
                 "b\x1f"
                 "c\x00"
                 "d",
                 7),
     "abcd"},
    {"tab, line feed, carriage return stay", "a\tb\nc\rd", "a\tb\nc\rd"},
    {"U+FFFE and U+FFFF",
     "a\xEF\xBF\xBE"
     "b\xEF\xBF\xBF"
     "c",
     "abc"},
    {"ill-formed UTF-8", "a\xC3(b\xFF", "a\xEF\xBF\xBD(b\xEF\xBF\xBD"},
    {"other scripts unchanged", "\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D \xE4\xB8\xAD\xE6\x96\x87",
     "\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D \xE4\xB8\xAD\xE6\x96\x87"},
};

// Ill-formed bytes are replaced, not dropped: \xC3 lacks its continuation byte and becomes U+FFFD,
// while the "(" after it survives.
TEST(XmlWriter, EscapesEveryValueInTextAndAttributes) {
  for (const TextCase& c : k_text_cases) {
    std::string text_out;
    XmlWriter(text_out).element("title", c.value);
    EXPECT_EQ(text_out, "<title>" + c.written + "</title>") << c.label;

    std::string attribute_out;
    XmlWriter(attribute_out).empty("meta", {{"content", c.value}});
    EXPECT_EQ(attribute_out, "<meta content=\"" + c.written + "\" />") << c.label;
  }
}

TEST(XmlWriter, WritesTheFormsOfElements) {
  std::string out;
  XmlWriter w(out);
  w.declaration();
  w.markup(k_xhtml11_doctype).newline();
  w.open("ul", {{"class", "toc"}, {"id", "x"}}).newline();
  // One indent level is two spaces.
  w.indent(1)
      .open("li")
      .open("a", {{"href", "chapter_000.xhtml"}})
      .text("One")
      .close("a")
      .close("li")
      .newline();
  w.indent(1).empty("br").newline();
  w.close("ul");
  EXPECT_EQ(out,
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
            "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.1//EN\" "
            "\"http://www.w3.org/TR/xhtml11/DTD/xhtml11.dtd\">\n"
            "<ul class=\"toc\" id=\"x\">\n"
            "  <li><a href=\"chapter_000.xhtml\">One</a></li>\n"
            "  <br />\n"
            "</ul>");
}

TEST(EscapeXhtml, EscapesOnlyTheFiveSpecials) {
  // The control character stays here, whereas XmlWriter removes it.
  EXPECT_EQ(escape_xhtml("a&b<c>d\"e'f\x01"), "a&amp;b&lt;c&gt;d&quot;e&apos;f\x01");
}

}  // namespace
}  // namespace korvi::exporter
