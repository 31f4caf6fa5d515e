// The EPUB package: page names, guide types and the package documents.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "export/epub_package.hpp"

namespace korvi::exporter {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// The position counts from 0 and is padded to at least three digits: 41 becomes 041, while 1000
// keeps its four digits and is not cut.
TEST(EpubPages, AreNamedBySpinePosition) {
  EXPECT_EQ(content_page_name(0), "chapter_000.xhtml");
  EXPECT_EQ(content_page_name(41), "chapter_041.xhtml");
  EXPECT_EQ(content_page_name(1000), "chapter_1000.xhtml");
}

TEST(EpubPages, TakeTheirGuideTypeFromTheFirstMatchingWord) {
  const std::tuple<std::string_view, std::string_view, std::string_view> cases[] = {
      {"chapter", "title-page", "text"},
      {"front-matter", "title-page", "title-page"},
      {"front-matter", "dedication-title", "title-page"},
      {"front-matter", "copyright", "copyright"},
      {"front-matter", "Copyright", "preface"},
      {"front-matter", "dedication", "dedication"},
      {"front-matter", "foreword", "preface"},
      {"back-matter", "bibliography", "bibliography"},
      {"back-matter", "glossary-notes", "glossary"},
      {"back-matter", "acknowledgements", "acknowledgements"},
      {"back-matter", "index", "index"},
      {"back-matter", "appendix-a", "notes"},
      {"back-matter", "end-notes", "notes"},
      {"back-matter", "about-the-author", "colophon"},
  };
  for (const auto& [type, file, guide] : cases) {
    EXPECT_EQ(guide_type_for_entry(type, file), guide) << type << " " << file;
  }
}

// A small book whose title, author, description and second page title hold characters that XML
// reserves, so the tests see whether they are escaped. The empty metadata field is the publisher.
// Two pages, one image and a cover are enough to show the order of the entries.
EpubBook sample_book() {
  EpubBook book;
  book.metadata = {"978-3-16-148410-0", "Tom & Jerry", "de", "Ann <A>", "", "A \"story\""};
  book.stylesheet = "p {}";
  book.cover = EpubResource{"cover.jpg", "image/jpeg", "\xFF\xD8\xFF"};
  book.pages.push_back({"chapter_000.xhtml", "Title Page", "title-page", "<html/>"});
  book.pages.push_back({"chapter_001.xhtml", "One & Two", "text", "<html/>"});
  book.images.push_back({"images/image_001.png", "image/png", "\x89PNG"});
  return book;
}

TEST(EpubPackageDocument, ListsMetadataManifestSpineAndGuide) {
  const std::string opf = package_document(sample_book());
  // Identifier, title, language and creator first, in this order; no date.
  const std::string_view in_order[] = {
      "<package xmlns=\"http://www.idpf.org/2007/opf\" version=\"2.0\" "
      "unique-identifier=\"epub-id-1\">",
      "<dc:identifier id=\"epub-id-1\">978-3-16-148410-0</dc:identifier>",
      "<dc:title>Tom &amp; Jerry</dc:title>",
      "<dc:language>de</dc:language>",
      "<dc:creator opf:role=\"aut\">Ann &lt;A&gt;</dc:creator>",
      "<dc:description>A &quot;story&quot;</dc:description>",
      "<meta name=\"cover\" content=\"cover-image\" />",
      "<item id=\"ncx\" href=\"toc.ncx\" media-type=\"application/x-dtbncx+xml\" />",
      "<item id=\"nav\" href=\"nav.xhtml\" media-type=\"application/xhtml+xml\" />",
      "href=\"stylesheet.css\" media-type=\"text/css\"",
      "<item id=\"cover-image\" href=\"cover.jpg\" media-type=\"image/jpeg\" />",
      "href=\"images/image_001.png\" media-type=\"image/png\"",
      "href=\"chapter_000.xhtml\" media-type=\"application/xhtml+xml\"",
      "href=\"chapter_001.xhtml\" media-type=\"application/xhtml+xml\"",
      "href=\"toc.xhtml\" media-type=\"application/xhtml+xml\"",
      "<spine toc=\"ncx\">",
      "<itemref idref=\"chapter_000\" />",
      "<itemref idref=\"chapter_001\" />",
      "<itemref idref=\"toc\" />",
      "<reference type=\"toc\" title=\"Table Of Contents\" href=\"nav.xhtml\" />",
      "<reference type=\"title-page\" title=\"Title Page\" href=\"chapter_000.xhtml\" />",
      "<reference type=\"text\" title=\"One &amp; Two\" href=\"chapter_001.xhtml\" />",
      "<reference type=\"toc\" title=\"Table Of Contents\" href=\"toc.xhtml\" />",
  };
  // Each search starts behind the previous hit, so the pieces must appear in this order, though
  // other text may stand between them. A piece that exists only earlier in the document is
  // reported as out of order.
  std::size_t at = 0;
  for (std::string_view piece : in_order) {
    const std::size_t found = opf.find(piece, at);
    ASSERT_NE(found, std::string::npos) << "missing or out of order: " << piece << "\n" << opf;
    at = found + piece.size();
  }
  // The sample has an empty publisher, so the element must be left out altogether, not written
  // empty.
  EXPECT_THAT(opf, Not(HasSubstr("dc:publisher")));
  EXPECT_THAT(opf, Not(HasSubstr("dc:date")));

  // With the author cleared and the cover removed, their entries must vanish too. Searching for
  // the bare word "cover" catches both the meta entry and the manifest item, and works because
  // nothing else in the sample uses that word.
  EpubBook bare = sample_book();
  bare.metadata.author.clear();
  bare.cover.reset();
  const std::string bare_opf = package_document(bare);
  EXPECT_THAT(bare_opf, Not(HasSubstr("dc:creator")));
  EXPECT_THAT(bare_opf, Not(HasSubstr("cover")));
}

TEST(EpubNavigation, ListsThePagesAndTheTableOfContentsInReadingOrder) {
  const EpubBook book = sample_book();
  const std::string ncx = ncx_document(book);
  // This repeats the identifier of the package document; the NCX format asks for the two to agree.
  EXPECT_THAT(ncx, HasSubstr("<meta name=\"dtb:uid\" content=\"978-3-16-148410-0\" />"));
  EXPECT_THAT(ncx, HasSubstr("<meta name=\"dtb:depth\" content=\"1\" />"));
  EXPECT_THAT(ncx, HasSubstr("<meta name=\"dtb:totalPageCount\" content=\"0\" />"));
  EXPECT_THAT(ncx, HasSubstr("<meta name=\"dtb:maxPageNumber\" content=\"0\" />"));
  EXPECT_THAT(ncx, HasSubstr("<docTitle>\n    <text>Table Of Contents</text>"));
  // The two pages come first, so the table of contents, listed after them, is third in play order.
  EXPECT_THAT(ncx, HasSubstr("playOrder=\"3\">\n      <navLabel>\n        <text>Table Of "
                             "Contents</text>\n      </navLabel>\n"
                             "      <content src=\"toc.xhtml\" />"));
  // find gives the largest possible value when nothing is found, so a missing chapter title fails
  // this check. That toc.xhtml is present was checked just above.
  EXPECT_LT(ncx.find("One &amp; Two"), ncx.find("toc.xhtml"));

  // Both variants must carry the same title, language and list of links, including the link to
  // toc.xhtml. The one difference checked is the word "generator", which may appear only when the
  // flag is true.
  for (bool navigation : {true, false}) {
    const std::string page = toc_page(book, navigation);
    EXPECT_THAT(page, HasSubstr("<title>Table Of Contents</title>"));
    EXPECT_THAT(page, HasSubstr("href=\"stylesheet.css\""));
    EXPECT_THAT(page, HasSubstr("xml:lang=\"de\""));
    EXPECT_THAT(page, HasSubstr("<li><a href=\"chapter_000.xhtml\">Title Page</a></li>\n"
                                "<li><a href=\"chapter_001.xhtml\">One &amp; Two</a></li>\n"
                                "<li><a href=\"toc.xhtml\">Table Of Contents</a></li>\n"));
    EXPECT_EQ(page.find("generator") != std::string::npos, navigation);
  }
  // The path in the container leads a reader to the package document, so it has to match the place
  // where that document is stored in the archive.
  EXPECT_THAT(
      container_xml(),
      HasSubstr("full-path=\"OEBPS/content.opf\" media-type=\"application/oebps-package+xml\""));
  EXPECT_THAT(
      display_options_xml(),
      HasSubstr("<platform name=\"*\">\n    <option name=\"specified-fonts\">true</option>"));
}

}  // namespace
}  // namespace korvi::exporter
