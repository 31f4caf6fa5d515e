/*
 * Builds an EPUB 2 book as one string of ZIP bytes from an EpubBook in memory. build_epub_archive
 * first makes the six generated texts, then lists them with the style sheet, pictures and pages as
 * named entries, hands these to libzip in that order and reads the finished container back from a
 * memory buffer. The package document, the NCX and both contents pages walk the same book.pages,
 * so their reading orders agree. Paths and ids tie the parts together: one changed in a single
 * function breaks the references the others write.
 */
#include "export/epub_package.hpp"

#include <zip.h>

#include <array>
#include <cstdio>
#include <memory>

#include "export/tiptap_to_xhtml.hpp"
#include "export/xml_writer.hpp"

namespace korvi::exporter {
namespace {

// Both views point into the EpubBook or at constants, so an entry must not outlive the book it was
// made from.
struct TocEntry {
  std::string_view file_name;
  std::string_view title;
};

// Every page in reading order, the inline table of contents last.
std::vector<TocEntry> reading_order(const EpubBook& book) {
  std::vector<TocEntry> entries;
  entries.reserve(book.pages.size() + 1);
  for (const EpubPage& p : book.pages) entries.push_back({p.file_name, p.title});
  entries.push_back({"toc.xhtml", k_toc_name});
  return entries;
}

// Turns a package path into a manifest id by dropping the extension and replacing "/" and "." with
// "_": "images/image_001.png" becomes "images_image_001". Manifest and spine both call it, which
// keeps each idref equal to its item's id. Two names that differ only in their extension would
// share an id.
std::string item_id(std::string_view file_name) {
  // File names of the package are ours: letters, digits, "_", "." and "/".
  std::string id(file_name.substr(0, file_name.rfind('.')));
  for (char& c : id) {
    if (c == '/' || c == '.') c = '_';
  }
  return id;
}

// Owns the open archive until zip_close succeeds. Every early return in build_epub_archive then
// discards the pending changes through the destructor; a null handle means there is nothing left
// to discard.
struct ZipArchive {
  zip_t* za = nullptr;
  ~ZipArchive() {
    if (za) zip_discard(za);
  }
};

std::string zip_error_text(zip_t* za) { return zip_error_strerror(zip_get_error(za)); }

// Queues one file in the archive. The source only refers to `data` (the last argument 0 means
// libzip neither copies nor frees it), and the bytes are read in zip_close, so they must outlive
// that call. A name already in the archive has its entry replaced rather than refused.
Status add_entry(zip_t* za, const char* name, std::string_view data, bool compress) {
  zip_source_t* src = zip_source_buffer(za, data.data(), data.size(), 0);
  if (!src) return fail(zip_error_text(za));
  const zip_int64_t index = zip_file_add(za, name, src, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
  // The archive takes over the source only when the add succeeds, so it is freed by hand here and
  // must not be freed on the later error path.
  if (index < 0) {
    zip_source_free(src);
    return fail(zip_error_text(za));
  }
  const auto i = static_cast<zip_uint64_t>(index);
  // Deflate runs at level 1, the fastest; stored entries pass 0, as no level applies to them.
  if (zip_set_file_compression(za, i, compress ? ZIP_CM_DEFLATE : ZIP_CM_STORE, compress ? 1 : 0) <
      0) {
    return fail(zip_error_text(za));
  }
  // A fixed time keeps two exports of the same book byte-for-byte alike
  // apart from the identifier.
  zip_file_set_mtime(za, i, 315532800 + 86400 * 366, 0);
  return {};
}

}  // namespace

// Pads to three digits but does not cut longer numbers: 7 gives "chapter_007.xhtml" and 1000 gives
// "chapter_1000.xhtml". The index counts from 0.
std::string content_page_name(std::size_t spine_index) {
  std::array<char, 32> buf{};
  std::snprintf(buf.data(), buf.size(), "chapter_%03zu.xhtml", spine_index);
  return buf.data();
}

// Looks for fixed words in the file name, case-sensitively, and takes the first hit in table
// order, not the first in the name. A back-matter file "notes-index" therefore gives "index",
// since that word stands before "notes" in the table. Without a hit, front matter falls back to
// "preface" and back matter to "colophon"; any other entry type gives "text" without a search.
std::string guide_type_for_entry(std::string_view entry_type, std::string_view file) {
  struct Needle {
    std::string_view word, type;
  };
  static constexpr std::array<Needle, 3> front{
      {{"title", "title-page"}, {"copyright", "copyright"}, {"dedication", "dedication"}}};
  // Shortened words catch several spellings: "acknowledg" matches both "acknowledgments" and
  // "acknowledgements".
  static constexpr std::array<Needle, 6> back{{{"bibliograph", "bibliography"},
                                               {"glossary", "glossary"},
                                               {"acknowledg", "acknowledgements"},
                                               {"index", "index"},
                                               {"appendix", "notes"},
                                               {"notes", "notes"}}};
  // Generic because the two tables are arrays of different sizes and so of different types.
  const auto search = [&](auto const& needles, std::string_view fallback) {
    for (const Needle& n : needles) {
      if (file.find(n.word) != std::string_view::npos) return std::string(n.type);
    }
    return std::string(fallback);
  };
  if (entry_type == "front-matter") return search(front, "preface");
  if (entry_type == "back-matter") return search(back, "colophon");
  return "text";
}

// Points a reader to the package document. The full-path counts from the root of the ZIP and must
// equal the entry name that build_epub_archive gives content.opf.
std::string container_xml() {
  std::string s;
  XmlWriter w(s);
  w.declaration();
  w.open("container",
         {{"version", "1.0"}, {"xmlns", "urn:oasis:names:tc:opendocument:xmlns:container"}})
      .newline();
  w.indent(1).open("rootfiles").newline();
  w.indent(2).empty("rootfile", {{"full-path", "OEBPS/content.opf"},
                                 {"media-type", "application/oebps-package+xml"}});
  w.newline();
  w.indent(1).close("rootfiles").newline();
  w.close("container").newline();
  return s;
}

std::string display_options_xml() {
  std::string s;
  XmlWriter w(s);
  w.declaration();
  w.open("display_options").newline();
  w.indent(1).open("platform", {{"name", "*"}}).newline();
  w.indent(2).element("option", {{"name", "specified-fonts"}}, "true").newline();
  w.indent(1).close("platform").newline();
  w.close("display_options").newline();
  return s;
}

// Writes the OPF in its four parts: metadata, manifest, spine and guide. Three ids link them and
// must stay in step: "epub-id-1" names the identifier element, "cover-image" joins the cover meta
// to its manifest item, and "ncx" is what the spine's toc attribute refers to.
std::string package_document(const EpubBook& book) {
  const EpubMetadata& m = book.metadata;
  std::string s;
  s.reserve(4096 + book.pages.size() * 256);
  XmlWriter w(s);
  w.declaration();
  w.open("package", {{"xmlns", "http://www.idpf.org/2007/opf"},
                     {"version", "2.0"},
                     {"unique-identifier", "epub-id-1"}});
  w.newline();
  w.indent(1).open("metadata", {{"xmlns:dc", "http://purl.org/dc/elements/1.1/"},
                                {"xmlns:opf", "http://www.idpf.org/2007/opf"}});
  w.newline();
  w.indent(2).element("dc:identifier", {{"id", "epub-id-1"}}, m.identifier).newline();
  w.indent(2).element("dc:title", m.title).newline();
  w.indent(2).element("dc:language", m.language).newline();
  if (!m.author.empty())
    w.indent(2).element("dc:creator", {{"opf:role", "aut"}}, m.author).newline();
  if (!m.publisher.empty()) w.indent(2).element("dc:publisher", m.publisher).newline();
  if (!m.description.empty()) w.indent(2).element("dc:description", m.description).newline();
  if (book.cover)
    w.indent(2).empty("meta", {{"name", "cover"}, {"content", "cover-image"}}).newline();
  w.indent(1).close("metadata").newline();
  w.indent(1).open("manifest").newline();
  // Each href is relative to content.opf, which lies in OEBPS/ itself, so the "OEBPS/" prefix
  // appears in the ZIP entry names but not here.
  const auto item = [&w](std::string_view id, std::string_view href, std::string_view media_type) {
    w.indent(2).empty("item", {{"id", id}, {"href", href}, {"media-type", media_type}}).newline();
  };
  item("ncx", "toc.ncx", "application/x-dtbncx+xml");
  item("nav", "nav.xhtml", "application/xhtml+xml");
  item("stylesheet", "stylesheet.css", "text/css");
  if (book.cover) item("cover-image", book.cover->file_name, book.cover->media_type);
  for (const EpubResource& img : book.images)
    item(item_id(img.file_name), img.file_name, img.media_type);
  for (const EpubPage& p : book.pages)
    item(item_id(p.file_name), p.file_name, "application/xhtml+xml");
  item("toc", "toc.xhtml", "application/xhtml+xml");
  w.indent(1).close("manifest").newline();
  w.indent(1).open("spine", {{"toc", "ncx"}}).newline();
  // The spine follows book.pages and ends with toc.xhtml. nav.xhtml is in the manifest and the
  // guide but not here, so it is no part of the linear reading order.
  for (const EpubPage& p : book.pages)
    w.indent(2).empty("itemref", {{"idref", item_id(p.file_name)}}).newline();
  w.indent(2).empty("itemref", {{"idref", "toc"}}).newline();
  w.indent(1).close("spine").newline();
  w.indent(1).open("guide").newline();
  const auto reference = [&w](std::string_view type, std::string_view title,
                              std::string_view href) {
    w.indent(2).empty("reference", {{"type", type}, {"title", title}, {"href", href}}).newline();
  };
  reference("toc", k_toc_name, "nav.xhtml");
  for (const EpubPage& p : book.pages) reference(p.guide_type, p.title, p.file_name);
  reference("toc", k_toc_name, "toc.xhtml");
  w.indent(1).close("guide").newline();
  w.close("package").newline();
  return s;
}

// Writes a flat navMap, hence depth 1, with one navPoint for each page and a last one for
// toc.xhtml. The dtb:uid has to equal the dc:identifier of the package document; both take
// metadata.identifier.
std::string ncx_document(const EpubBook& book) {
  std::string s;
  s.reserve(2048 + book.pages.size() * 200);
  XmlWriter w(s);
  w.declaration();
  w.open("ncx", {{"xmlns", "http://www.daisy.org/z3986/2005/ncx/"}, {"version", "2005-1"}})
      .newline();
  w.indent(1).open("head").newline();
  w.indent(2).empty("meta", {{"name", "dtb:uid"}, {"content", book.metadata.identifier}}).newline();
  w.indent(2).empty("meta", {{"name", "dtb:depth"}, {"content", "1"}}).newline();
  w.indent(2).empty("meta", {{"name", "dtb:totalPageCount"}, {"content", "0"}}).newline();
  w.indent(2).empty("meta", {{"name", "dtb:maxPageNumber"}, {"content", "0"}}).newline();
  w.indent(1).close("head").newline();
  w.indent(1).open("docTitle").newline();
  w.indent(2).element("text", k_toc_name).newline();
  w.indent(1).close("docTitle").newline();
  w.indent(1).open("navMap").newline();
  // Incremented before use, so numbering starts at 1: a book of three pages gets navPoint-1 to
  // navPoint-3, and toc.xhtml becomes navPoint-4.
  std::size_t order = 0;
  for (const TocEntry& e : reading_order(book)) {
    const std::string n = std::to_string(++order);
    const std::string id = "navPoint-" + n;
    w.indent(2).open("navPoint", {{"id", id}, {"playOrder", n}}).newline();
    w.indent(3).open("navLabel").newline();
    w.indent(4).element("text", e.title).newline();
    w.indent(3).close("navLabel").newline();
    w.indent(3).empty("content", {{"src", e.file_name}}).newline();
    w.indent(2).close("navPoint").newline();
  }
  w.indent(1).close("navMap").newline();
  w.close("ncx").newline();
  return s;
}

// Makes both nav.xhtml (`navigation` true) and toc.xhtml (false); the two differ only in the
// generator meta. The list includes toc.xhtml itself as its last link.
std::string toc_page(const EpubBook& book, bool navigation) {
  std::string s;
  XmlWriter w(s);
  w.declaration();
  w.markup(k_xhtml11_doctype).newline();
  w.open("html", {{"xmlns", "http://www.w3.org/1999/xhtml"}, {"xml:lang", book.metadata.language}})
      .newline();
  w.open("head").newline();
  w.indent(1)
      .empty("meta", {{"http-equiv", "Content-Type"}, {"content", "text/html; charset=UTF-8"}})
      .newline();
  if (navigation)
    w.indent(1).empty("meta", {{"name", "generator"}, {"content", "Korvi"}}).newline();
  w.indent(1).element("title", k_toc_name).newline();
  w.indent(1)
      .empty("link", {{"rel", "stylesheet"}, {"type", "text/css"}, {"href", "stylesheet.css"}})
      .newline();
  w.close("head").newline();
  w.open("body").newline();
  w.element("h1", k_toc_name).newline();
  w.open("ul").newline();
  for (const TocEntry& e : reading_order(book)) {
    w.open("li").open("a", {{"href", e.file_name}}).text(e.title).close("a").close("li").newline();
  }
  w.close("ul").newline();
  w.close("body").newline();
  w.close("html").newline();
  return s;
}

// Works in three stages: queue every entry, let zip_close write the container into the buffer,
// then read the buffer back. A failure at any stage returns an error and no partial bytes.
Result<std::string> build_epub_archive(const EpubBook& book) {
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
  if (!buffer) {
    std::string text = zip_error_strerror(&error);
    zip_error_fini(&error);
    return fail("ZIP init error: " + text);
  }
  // The buffer outlives the archive: it holds the finished container.
  zip_source_keep(buffer);
  // Holds the extra reference taken above, because zip_close drops the archive's own. Declared
  // before `archive`, it is released after the archive has been discarded.
  const std::unique_ptr<zip_source_t, decltype(&zip_source_free)> buffer_owner(buffer,
                                                                               zip_source_free);
  ZipArchive archive;
  archive.za = zip_open_from_source(buffer, ZIP_TRUNCATE, &error);
  if (!archive.za) {
    std::string text = zip_error_strerror(&error);
    zip_error_fini(&error);
    return fail("ZIP init error: " + text);
  }
  zip_error_fini(&error);
  zip_t* za = archive.za;

  // The texts must stay alive until the archive is written.
  const std::string container = container_xml();
  const std::string display = display_options_xml();
  const std::string opf = package_document(book);
  const std::string ncx = ncx_document(book);
  const std::string nav = toc_page(book, true);
  const std::string toc = toc_page(book, false);

  // `name` and `failure` are owned, while `data` is a view of a text above or of the book. Entries
  // are added in list order, which sets their order in the ZIP.
  struct Entry {
    std::string name;
    std::string_view data;
    bool compress;
    std::string failure;
  };
  std::vector<Entry> entries;
  // At most nine fixed entries join the pages and pictures, so the list does not grow again.
  entries.reserve(book.pages.size() + book.images.size() + 10);
  // Must stay first and uncompressed, so that a reader can recognise the format from plain bytes
  // near the start of the container.
  entries.push_back({"mimetype", "application/epub+zip", false, "Failed to add mimetype"});
  entries.push_back({"META-INF/container.xml", container, true, "Failed to add container"});
  entries.push_back({"META-INF/com.apple.ibooks.display-options.xml", display, true,
                     "Failed to add display options"});
  entries.push_back({"OEBPS/content.opf", opf, true, "Failed to add package document"});
  entries.push_back({"OEBPS/toc.ncx", ncx, true, "Failed to add navigation"});
  entries.push_back({"OEBPS/nav.xhtml", nav, true, "Failed to add navigation"});
  entries.push_back({"OEBPS/stylesheet.css", book.stylesheet, true, "Failed to add stylesheet"});
  if (book.cover)
    entries.push_back(
        {"OEBPS/" + book.cover->file_name, book.cover->bytes, false, "Failed to add cover"});
  // Pictures are stored as they are: PNG, JPEG and GIF data is already compressed, and deflating
  // it would gain next to nothing.
  for (const EpubResource& img : book.images) {
    entries.push_back(
        {"OEBPS/" + img.file_name, img.bytes, false, "Failed to add " + img.file_name});
  }
  for (const EpubPage& p : book.pages) {
    entries.push_back({"OEBPS/" + p.file_name, p.xhtml, true, "Failed to add " + p.title});
  }
  entries.push_back({"OEBPS/toc.xhtml", toc, true, "Failed to add toc.xhtml"});

  for (const Entry& e : entries)
    TRY(add_entry(za, e.name.c_str(), e.data, e.compress).context(e.failure));
  // The queued data is read and compressed here. On failure the handle remains valid, so its error
  // text can be read and the destructor discards it; on success libzip has freed it, and the null
  // below prevents a second release.
  if (zip_close(za) < 0) return fail("Failed to generate EPUB: " + zip_error_text(za));
  archive.za = nullptr;

  if (zip_source_open(buffer) < 0)
    return fail("Failed to generate EPUB: cannot read the container");
  zip_source_seek(buffer, 0, SEEK_END);
  const zip_int64_t size = zip_source_tell(buffer);
  zip_source_seek(buffer, 0, SEEK_SET);
  // A negative size is turned into 0 before the cast, which would otherwise wrap to a huge length.
  // The error is reported only after the source has been closed, together with a short read.
  std::string bytes(static_cast<std::size_t>(size < 0 ? 0 : size), '\0');
  const zip_int64_t got = zip_source_read(buffer, bytes.data(), bytes.size());
  zip_source_close(buffer);
  if (size < 0 || got != size) return fail("Failed to generate EPUB: cannot read the container");
  return bytes;
}

}  // namespace korvi::exporter
