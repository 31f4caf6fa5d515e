// Section documents to XHTML 1.1 pages: every node and mark, and what the
// page does with values it cannot use.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "export/tiptap_to_xhtml.hpp"
#include "export_test_support.hpp"

namespace korvi::exporter::testing {
namespace {

using ::testing::HasSubstr;

// The rendered blocks of a document whose content is `blocks_json`.
std::string body_of(std::string_view blocks_json, const XhtmlContext& context = {}) {
  // The input is pasted in as it stands, so it must be a complete JSON array. The document stays
  // in a named local because the loop walks values found inside it.
  const json::Value doc = parse("{\"type\":\"doc\",\"content\":" + std::string(blocks_json) + "}");
  std::string out;
  // Blocks are rendered one at a time, without the page around them. A block that leaves nothing
  // therefore shows up as an empty string here, while render_doc_xhtml would put an empty
  // paragraph in its place. The lookup needs no check, since the wrapper above always has a
  // content key.
  for (const json::Value& block : doc.find("content")->as_array())
    render_block_xhtml(block, out, context);
  return out;
}

// One row of a table. The fields are views, so a row has to be made of string literals; a view of
// a temporary std::string would dangle by the time the loop reads it.
struct Case {
  std::string_view name;
  // The whole content array of the document in XhtmlBlocks, but only the runs of a single
  // paragraph in XhtmlInline, where inline_of adds the paragraph.
  std::string_view blocks;
  std::string_view xhtml;
};

// Output is compared exactly, closing line feeds included. Unusable attributes fall back and never
// fail: a heading level of 9 is clamped to h6, while 0, -1, 2.5 and the text "2" all give h1.
// Quotes and lists with nothing to show disappear, yet an empty paragraph or list item keeps its
// tags. An item holding one paragraph drops the p, and with it the alignment; once a nested list
// follows, the p stays.
TEST(XhtmlBlocks, RenderEveryNodeType) {
  const Case cases[] = {
      {"empty paragraph", R"([{"type":"paragraph","content":[]}])", "<p></p>\n"},
      {"paragraph without content", R"([{"type":"paragraph"}])", "<p></p>\n"},
      {"node without type is a paragraph", R"([{"content":[{"type":"text","text":"x"}]}])",
       "<p>x</p>\n"},
      {"centred",
       R"([{"type":"paragraph","attrs":{"textAlign":"center"},"content":[{"type":"text","text":"x"}]}])",
       "<p style=\"text-align: center\">x</p>\n"},
      {"justified", R"([{"type":"paragraph","attrs":{"textAlign":"justify"}}])",
       "<p style=\"text-align: justify\"></p>\n"},
      {"right", R"([{"type":"paragraph","attrs":{"textAlign":"right"}}])",
       "<p style=\"text-align: right\"></p>\n"},
      {"left needs no style", R"([{"type":"paragraph","attrs":{"textAlign":"left"}}])",
       "<p></p>\n"},
      {"alignment not a text", R"([{"type":"paragraph","attrs":{"textAlign":3}}])", "<p></p>\n"},
      {"alignment outside the four",
       R"([{"type":"paragraph","attrs":{"textAlign":"center\" onclick=\"x"}}])", "<p></p>\n"},
      {"heading 2",
       R"([{"type":"heading","attrs":{"level":2},"content":[{"type":"text","text":"T"}]}])",
       "<h2>T</h2>\n"},
      {"heading centred", R"([{"type":"heading","attrs":{"level":3,"textAlign":"center"}}])",
       "<h3 style=\"text-align: center\"></h3>\n"},
      {"heading 9 is h6", R"([{"type":"heading","attrs":{"level":9}}])", "<h6></h6>\n"},
      {"heading 0 is h1", R"([{"type":"heading","attrs":{"level":0}}])", "<h1></h1>\n"},
      {"heading level as text", R"([{"type":"heading","attrs":{"level":"2"}}])", "<h1></h1>\n"},
      {"heading level negative", R"([{"type":"heading","attrs":{"level":-1}}])", "<h1></h1>\n"},
      {"heading level fraction", R"([{"type":"heading","attrs":{"level":2.5}}])", "<h1></h1>\n"},
      {"heading without attrs", R"([{"type":"heading"}])", "<h1></h1>\n"},
      {"block quote",
       R"([{"type":"blockquote","content":[{"type":"paragraph","content":[{"type":"text","text":"q"}]}]}])",
       "<blockquote>\n<p>q</p>\n</blockquote>\n"},
      {"empty block quote is left out", R"([{"type":"blockquote","content":[]}])", ""},
      {"block quote of nothing renderable",
       R"([{"type":"blockquote","content":[{"type":"text","text":"x"}]}])", ""},
      {"bullet list",
       R"([{"type":"bulletList","content":[{"type":"listItem","content":[{"type":"paragraph","content":[{"type":"text","text":"a"}]}]}]}])",
       "<ul>\n<li>a</li>\n</ul>\n"},
      {"ordered list keeps no start",
       R"([{"type":"orderedList","attrs":{"start":4},"content":[{"type":"listItem","content":[]}]}])",
       "<ol>\n<li></li>\n</ol>\n"},
      {"list of no items is left out",
       R"([{"type":"orderedList","content":[{"type":"paragraph"}]}])", ""},
      {"item with paragraph and nested list",
       R"([{"type":"bulletList","content":[{"type":"listItem","content":[{"type":"paragraph","content":[{"type":"text","text":"a"}]},{"type":"bulletList","content":[{"type":"listItem","content":[{"type":"paragraph","content":[{"type":"text","text":"b"}]}]}]}]}]}])",
       "<ul>\n<li><p>a</p>\n<ul>\n<li>b</li>\n</ul>\n</li>\n</ul>\n"},
      {"single aligned paragraph in an item loses its p",
       R"([{"type":"bulletList","content":[{"type":"listItem","content":[{"type":"paragraph","attrs":{"textAlign":"center"},"content":[{"type":"text","text":"a"}]}]}]}])",
       "<ul>\n<li>a</li>\n</ul>\n"},
      {"code block keeps invisible characters",
       R"([{"type":"codeBlock","attrs":{"language":"c"},"content":[{"type":"text","text":"a<b\u00ad"},{"type":"hardBreak"},{"type":"text","text":"\nc"}]}])",
       "<pre><code>a&lt;b\u00ad\nc</code></pre>\n"},
      {"scene break", R"([{"type":"horizontalRule"}])", "<hr />\n"},
      {"hard break between blocks", R"([{"type":"hardBreak"}])", "<p><br /></p>\n"},
      {"unknown type renders its children",
       R"([{"type":"details","content":[{"type":"paragraph"}]}])", "<p></p>\n"},
      {"type names are exact", R"([{"type":"Heading","content":[{"type":"paragraph"}]}])",
       "<p></p>\n"},
      {"text at block level", R"([{"type":"text","text":"x"}])", ""},
      {"a value that is no object is a paragraph", R"([42, null, "s", []])",
       "<p></p>\n<p></p>\n<p></p>\n<p></p>\n"},
      {"remote image",
       R"([{"type":"image","attrs":{"src":"https://example.com/a.png","alt":"a"}}])", ""},
      {"image without attrs", R"([{"type":"image"}])", ""},
  };
  for (const Case& c : cases) {
    // EXPECT lets the remaining rows run after a mismatch, and the row's name tells which one
    // failed.
    EXPECT_EQ(body_of(c.blocks), c.xhtml) << c.name;
  }
}

// Renders runs inside one paragraph without attributes and with the default context, which is why
// each expected string of the inline table starts with <p> and ends with </p> and a line feed.
std::string inline_of(std::string_view runs_json) {
  return body_of("[{\"type\":\"paragraph\",\"content\":" + std::string(runs_json) + "}]");
}

// Marks nest in the order of their list, the first one outermost: bold, italic gives strong around
// em. A link whose address cannot be used keeps its text and points to "#", and a second link on
// the same run is dropped because anchors may not nest. Marks of unknown type leave the text bare.
TEST(XhtmlInline, RenderEveryMarkNested) {
  // An address passes two steps. Characters that do not belong in a URL are percent-encoded by
  // their UTF-8 bytes, so U+00FC becomes %C3%BC and a space %20; then & and ' are escaped for XML.
  // The upper-case HTTP row shows that the scheme is matched without regard to case and written as
  // given. Soft hyphens vanish from the text here, though the code block row above keeps them.
  const Case cases[] = {
      {"bold then italic",
       R"([{"type":"text","text":"x","marks":[{"type":"bold"},{"type":"italic"}]}])",
       "<p><strong><em>x</em></strong></p>\n"},
      {"strike is a styled span", R"([{"type":"text","text":"x","marks":[{"type":"strike"}]}])",
       "<p><span style=\"text-decoration: line-through\">x</span></p>\n"},
      {"code", R"([{"type":"text","text":"x","marks":[{"type":"code"}]}])",
       "<p><code>x</code></p>\n"},
      {"underline", R"([{"type":"text","text":"x","marks":[{"type":"underline"}]}])",
       "<p><span class=\"underline\">x</span></p>\n"},
      {"sub and sup",
       R"([{"type":"text","text":"a","marks":[{"type":"subscript"}]},{"type":"text","text":"b","marks":[{"type":"superscript"}]}])",
       "<p><sub>a</sub><sup>b</sup></p>\n"},
      {"link",
       R"([{"type":"text","text":"x","marks":[{"type":"link","attrs":{"href":"https://e.com/?a=1&b='2'"}}]}])",
       "<p><a href=\"https://e.com/?a=1&amp;b=&apos;2&apos;\">x</a></p>\n"},
      {"mail link",
       R"([{"type":"text","text":"x","marks":[{"type":"link","attrs":{"href":"mailto:a@b.c"}}]}])",
       "<p><a href=\"mailto:a@b.c\">x</a></p>\n"},
      {"link without attrs", R"([{"type":"text","text":"x","marks":[{"type":"link"}]}])",
       "<p><a href=\"#\">x</a></p>\n"},
      {"link href not a text",
       R"([{"type":"text","text":"x","marks":[{"type":"link","attrs":{"href":1}}]}])",
       "<p><a href=\"#\">x</a></p>\n"},
      {"script link",
       R"([{"type":"text","text":"x","marks":[{"type":"link","attrs":{"href":"javascript:void 0"}}]}])",
       "<p><a href=\"#\">x</a></p>\n"},
      {"file link",
       R"([{"type":"text","text":"x","marks":[{"type":"link","attrs":{"href":"file:///etc/passwd"}}]}])",
       "<p><a href=\"#\">x</a></p>\n"},
      {"anchor points nowhere in the page",
       R"([{"type":"text","text":"x","marks":[{"type":"link","attrs":{"href":"#ch2"}}]}])",
       "<p><a href=\"#\">x</a></p>\n"},
      {"spaces and quotes in an address",
       R"([{"type":"text","text":"x","marks":[{"type":"link","attrs":{"href":"HTTP://e.com/a b\"<\u00fc"}}]}])",
       "<p><a href=\"HTTP://e.com/a%20b%22%3C%C3%BC\">x</a></p>\n"},
      {"links do not nest",
       R"([{"type":"text","text":"x","marks":[{"type":"link","attrs":{"href":"https://a/"}},{"type":"link","attrs":{"href":"https://b/"}}]}])",
       "<p><a href=\"https://a/\">x</a></p>\n"},
      {"unknown marks are ignored",
       R"([{"type":"text","text":"x","marks":[{"type":"inlineComment","attrs":{"commentText":"c"}},{"type":"highlight"},{"type":7}]}])",
       "<p>x</p>\n"},
      {"marks without text", R"([{"type":"text","marks":[{"type":"bold"}]}])",
       "<p><strong></strong></p>\n"},
      {"hard break inside",
       R"([{"type":"text","text":"a"},{"type":"hardBreak"},{"type":"text","text":"b"}])",
       "<p>a<br />b</p>\n"},
      {"escaping", R"([{"type":"text","text":"Tom & Jerry's <cat> \"x\""}])",
       "<p>Tom &amp; Jerry&apos;s &lt;cat&gt; &quot;x&quot;</p>\n"},
      {"invisible characters go", R"([{"type":"text","text":"soft\u00adhy\u200bphen\ufeff"}])",
       "<p>softhyphen</p>\n"},
      {"characters XML forbids go",
       R"([{"type":"text","text":"a\u0001b\u0008c\u001fd\ufffee\uffff\tf"}])", "<p>abcde\tf</p>\n"},
      {"text not a string", R"([{"type":"text","text":42}])", "<p></p>\n"},
      {"other inline nodes vanish", R"([{"type":"mention","text":"x"},{"type":"image"}])",
       "<p></p>\n"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(inline_of(c.blocks), c.xhtml) << c.name;
  }
}

// The first half pins the complete page, so any change of order or white space in the head fails
// it. The second half checks the fallback for documents that give no blocks.
TEST(XhtmlPage, IsAnXhtml11PageInTheBooksLanguage) {
  const json::Value doc = parse(R"({"type":"doc","content":[{"type":"paragraph"}]})");
  XhtmlContext context;
  // The language must turn up twice in the html tag, as lang and as xml:lang.
  context.language = "de-AT";
  // The title is escaped like text and loses its control character. The blank line before </body>
  // arises because the paragraph ends with a line feed and the page adds another.
  EXPECT_EQ(render_doc_xhtml(doc, "Tom & 'Jerry'\u0001", "stylesheet.css", context),
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
            "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.1//EN\" "
            "\"http://www.w3.org/TR/xhtml11/DTD/xhtml11.dtd\">\n"
            "<html xmlns=\"http://www.w3.org/1999/xhtml\" "
            "xmlns:epub=\"http://www.idpf.org/2007/ops\" lang=\"de-AT\" "
            "xml:lang=\"de-AT\">\n"
            "<head>\n"
            "  <meta http-equiv=\"Content-Type\" content=\"text/html; charset=UTF-8\" />\n"
            "  <title>Tom &amp; &apos;Jerry&apos;</title>\n"
            "  <link rel=\"stylesheet\" type=\"text/css\" href=\"stylesheet.css\" />\n"
            "</head>\n"
            "<body>\n"
            "<p></p>\n"
            "\n"
            "</body>\n"
            "</html>");
  // A document that is no object, whose content is no list, or that holds
  // nothing to show, has one empty paragraph: a body may not be empty.
  for (
      std::string_view text :
      {"null", "\"doc\"", "[]", R"({"type":"doc","content":{}})", R"({"type":"doc","content":[]})",
       R"({"type":"doc","content":[{"type":"bulletList","content":[]},{"type":"blockquote"},{"type":"image"},{"type":"mystery"}]})"}) {
    // Only the body matters here, hence a substring. The last document shows that the fallback
    // depends on what was rendered and not on the length of the content: it has four blocks, each
    // of which renders to nothing.
    EXPECT_THAT(render_doc_xhtml(parse(text), "", "s.css"), HasSubstr("<body>\n<p></p>\n\n</body>"))
        << text;
  }
}

// The callback in the context receives each decoded picture and returns the path to write into
// src. The list it fills shows which pictures got that far.
TEST(XhtmlImages, KeepOnlyEmbeddedPicturesOfCoreTypes) {
  // One transparent PNG pixel.
  const std::string png =
      "iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mNkYPhfDwAChwGA60e6kgAAAABJRU5ErkJg"
      "gg==";
  // Declared before the context, whose callback refers to it, so that it outlives the callback.
  std::vector<EmbeddedPicture> kept;
  XhtmlContext context;
  context.images = [&](EmbeddedPicture p) -> std::optional<std::string> {
    // Stored before the name is built, so the count already includes this picture and the first
    // one becomes images/image_1.png. It is copied, not moved, because its extension is still read
    // below.
    kept.push_back(p);
    return "images/image_" + std::to_string(kept.size()) + "." + p.extension;
  };
  // Builds an image node by pasting both values into JSON. The default alt is swapped for a form
  // with escaped quotes; any other alt, and the src, must already be valid inside a JSON string.
  const auto image = [](std::string_view src, std::string_view alt = "A \"dot\"") {
    return R"([{"type":"image","attrs":{"src":")" + std::string(src) + R"(","alt":")" +
           std::string(alt == "A \"dot\"" ? "A \\\"dot\\\"" : alt) + R"("}}])";
  };
  EXPECT_EQ(
      body_of(image("data:image/png;base64," + png), context),
      "<div class=\"figure\"><img src=\"images/image_1.png\" alt=\"A &quot;dot&quot;\" /></div>\n");
  // ASSERT stops the test here if nothing was kept, since the lines below read the first entry.
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_EQ(kept[0].media_type, "image/png");
  EXPECT_EQ(kept[0].bytes.substr(0, 4), "\x89PNG");
  // The base64 text has 96 characters, two of them padding: 96 / 4 * 3 - 2 = 70 bytes.
  EXPECT_EQ(kept[0].bytes.size(), 70u);

  const std::string_view dropped[] = {
      "https://example.com/a.png",                   // remote
      "data:image/svg+xml;base64,PHN2Zz48L3N2Zz4=",  // not a core picture type we keep
      "data:image/png;base64,bm90IGEgcG5n",          // says PNG, is not one
      "data:image/png,plain",                        // not base64
      "data:image/png;base64,!!!!",                  // bad base64
      "data:text/html;base64,PGI+eDwvYj4=",          // not a picture
      "images/local.png",                            // missing file
  };
  // The whole figure has to go, wrapper and alt text included, not just the address.
  for (std::string_view src : dropped) EXPECT_EQ(body_of(image(src), context), "") << src;
  // Still one: the dropped sources never reached the callback, so no picture is stored that the
  // page does not refer to.
  EXPECT_EQ(kept.size(), 1u);
  // Without a place to put pictures, none is kept.
  EXPECT_EQ(body_of(image("data:image/png;base64," + png)), "");
}

}  // namespace
}  // namespace korvi::exporter::testing
