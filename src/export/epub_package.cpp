#include "export/epub_package.hpp"

#include <zip.h>

#include <array>
#include <cstdio>
#include <memory>

#include "export/text_utils.hpp"
#include "export/tiptap_to_xhtml.hpp"

namespace korvi::exporter {
namespace {

// Escaped text for XML content and attribute values.
std::string xml(std::string_view text) { return escape_xhtml(xml_safe_text(text)); }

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

std::string item_id(std::string_view file_name) {
  // File names of the package are ours: letters, digits, "_", "." and "/".
  std::string id(file_name.substr(0, file_name.rfind('.')));
  for (char& c : id) {
    if (c == '/' || c == '.') c = '_';
  }
  return id;
}

struct ZipArchive {
  zip_t* za = nullptr;
  ~ZipArchive() {
    if (za) zip_discard(za);
  }
};

std::string zip_error_text(zip_t* za) { return zip_error_strerror(zip_get_error(za)); }

Status add_entry(zip_t* za, const char* name, std::string_view data, bool compress) {
  zip_source_t* src = zip_source_buffer(za, data.data(), data.size(), 0);
  if (!src) return fail(zip_error_text(za));
  const zip_int64_t index = zip_file_add(za, name, src, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
  if (index < 0) {
    zip_source_free(src);
    return fail(zip_error_text(za));
  }
  const auto i = static_cast<zip_uint64_t>(index);
  if (zip_set_file_compression(za, i, compress ? ZIP_CM_DEFLATE : ZIP_CM_STORE, compress ? 1 : 0) < 0) {
    return fail(zip_error_text(za));
  }
  // A fixed time keeps two exports of the same book byte-for-byte alike
  // apart from the identifier.
  zip_file_set_mtime(za, i, 315532800 + 86400 * 366, 0);
  return {};
}

}  // namespace

std::string content_page_name(std::size_t spine_index) {
  std::array<char, 32> buf{};
  std::snprintf(buf.data(), buf.size(), "chapter_%03zu.xhtml", spine_index);
  return buf.data();
}

std::string guide_type_for_entry(std::string_view entry_type, std::string_view file) {
  struct Needle {
    std::string_view word, type;
  };
  static constexpr std::array<Needle, 3> front{{
      {"title", "title-page"}, {"copyright", "copyright"}, {"dedication", "dedication"}}};
  static constexpr std::array<Needle, 6> back{{{"bibliograph", "bibliography"},
                                               {"glossary", "glossary"},
                                               {"acknowledg", "acknowledgements"},
                                               {"index", "index"},
                                               {"appendix", "notes"},
                                               {"notes", "notes"}}};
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

std::string container_xml() {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<container version=\"1.0\" xmlns=\"urn:oasis:names:tc:opendocument:xmlns:container\">\n"
         "  <rootfiles>\n"
         "    <rootfile full-path=\"OEBPS/content.opf\" media-type=\"application/oebps-package+xml\" />\n"
         "  </rootfiles>\n"
         "</container>\n";
}

std::string display_options_xml() {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<display_options>\n"
         "  <platform name=\"*\">\n"
         "    <option name=\"specified-fonts\">true</option>\n"
         "  </platform>\n"
         "</display_options>\n";
}

std::string package_document(const EpubBook& book) {
  const EpubMetadata& m = book.metadata;
  std::string s;
  s.reserve(4096 + book.pages.size() * 256);
  s += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
       "<package xmlns=\"http://www.idpf.org/2007/opf\" version=\"2.0\" unique-identifier=\"epub-id-1\">\n"
       "  <metadata xmlns:dc=\"http://purl.org/dc/elements/1.1/\" xmlns:opf=\"http://www.idpf.org/2007/opf\">\n";
  s += "    <dc:identifier id=\"epub-id-1\">" + xml(m.identifier) + "</dc:identifier>\n";
  s += "    <dc:title>" + xml(m.title) + "</dc:title>\n";
  s += "    <dc:language>" + xml(m.language) + "</dc:language>\n";
  if (!m.author.empty()) s += "    <dc:creator opf:role=\"aut\">" + xml(m.author) + "</dc:creator>\n";
  if (!m.publisher.empty()) s += "    <dc:publisher>" + xml(m.publisher) + "</dc:publisher>\n";
  if (!m.description.empty()) s += "    <dc:description>" + xml(m.description) + "</dc:description>\n";
  if (book.cover) s += "    <meta name=\"cover\" content=\"cover-image\" />\n";
  s += "  </metadata>\n  <manifest>\n";
  s += "    <item id=\"ncx\" href=\"toc.ncx\" media-type=\"application/x-dtbncx+xml\" />\n";
  s += "    <item id=\"nav\" href=\"nav.xhtml\" media-type=\"application/xhtml+xml\" />\n";
  s += "    <item id=\"stylesheet\" href=\"stylesheet.css\" media-type=\"text/css\" />\n";
  if (book.cover) {
    s += "    <item id=\"cover-image\" href=\"" + xml(book.cover->file_name) + "\" media-type=\"" +
         book.cover->media_type + "\" />\n";
  }
  for (const EpubResource& img : book.images) {
    s += "    <item id=\"" + item_id(img.file_name) + "\" href=\"" + img.file_name + "\" media-type=\"" +
         img.media_type + "\" />\n";
  }
  for (const EpubPage& p : book.pages) {
    s += "    <item id=\"" + item_id(p.file_name) + "\" href=\"" + p.file_name +
         "\" media-type=\"application/xhtml+xml\" />\n";
  }
  s += "    <item id=\"toc\" href=\"toc.xhtml\" media-type=\"application/xhtml+xml\" />\n";
  s += "  </manifest>\n  <spine toc=\"ncx\">\n";
  for (const EpubPage& p : book.pages) s += "    <itemref idref=\"" + item_id(p.file_name) + "\" />\n";
  s += "    <itemref idref=\"toc\" />\n";
  s += "  </spine>\n  <guide>\n";
  s += "    <reference type=\"toc\" title=\"" + std::string(k_toc_name) + "\" href=\"nav.xhtml\" />\n";
  for (const EpubPage& p : book.pages) {
    s += "    <reference type=\"" + p.guide_type + "\" title=\"" + xml(p.title) + "\" href=\"" + p.file_name +
         "\" />\n";
  }
  s += "    <reference type=\"toc\" title=\"" + std::string(k_toc_name) + "\" href=\"toc.xhtml\" />\n";
  s += "  </guide>\n</package>\n";
  return s;
}

std::string ncx_document(const EpubBook& book) {
  std::string s;
  s.reserve(2048 + book.pages.size() * 200);
  s += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
       "<ncx xmlns=\"http://www.daisy.org/z3986/2005/ncx/\" version=\"2005-1\">\n"
       "  <head>\n";
  s += "    <meta name=\"dtb:uid\" content=\"" + xml(book.metadata.identifier) + "\" />\n";
  s += "    <meta name=\"dtb:depth\" content=\"1\" />\n"
       "    <meta name=\"dtb:totalPageCount\" content=\"0\" />\n"
       "    <meta name=\"dtb:maxPageNumber\" content=\"0\" />\n"
       "  </head>\n";
  s += "  <docTitle>\n    <text>" + std::string(k_toc_name) + "</text>\n  </docTitle>\n  <navMap>\n";
  std::size_t order = 0;
  for (const TocEntry& e : reading_order(book)) {
    ++order;
    const std::string n = std::to_string(order);
    s += "    <navPoint id=\"navPoint-" + n + "\" playOrder=\"" + n + "\">\n";
    s += "      <navLabel>\n        <text>" + xml(e.title) + "</text>\n      </navLabel>\n";
    s += "      <content src=\"" + std::string(e.file_name) + "\" />\n    </navPoint>\n";
  }
  s += "  </navMap>\n</ncx>\n";
  return s;
}

std::string toc_page(const EpubBook& book, bool navigation) {
  const std::string lang = xml(book.metadata.language);
  std::string s;
  s += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
       "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.1//EN\" \"http://www.w3.org/TR/xhtml11/DTD/xhtml11.dtd\">\n";
  s += "<html xmlns=\"http://www.w3.org/1999/xhtml\" xml:lang=\"" + lang + "\">\n<head>\n";
  s += "  <meta http-equiv=\"Content-Type\" content=\"text/html; charset=UTF-8\" />\n";
  if (navigation) s += "  <meta name=\"generator\" content=\"Korvi\" />\n";
  s += "  <title>" + std::string(k_toc_name) + "</title>\n";
  s += "  <link rel=\"stylesheet\" type=\"text/css\" href=\"stylesheet.css\" />\n</head>\n<body>\n";
  s += "<h1>" + std::string(k_toc_name) + "</h1>\n<ul>\n";
  for (const TocEntry& e : reading_order(book)) {
    s += "<li><a href=\"" + std::string(e.file_name) + "\">" + xml(e.title) + "</a></li>\n";
  }
  s += "</ul>\n</body>\n</html>\n";
  return s;
}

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
  const std::unique_ptr<zip_source_t, decltype(&zip_source_free)> buffer_owner(buffer, zip_source_free);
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

  struct Entry {
    std::string name;
    std::string_view data;
    bool compress;
    std::string failure;
  };
  std::vector<Entry> entries;
  entries.reserve(book.pages.size() + book.images.size() + 10);
  entries.push_back({"mimetype", "application/epub+zip", false, "Failed to add mimetype"});
  entries.push_back({"META-INF/container.xml", container, true, "Failed to add container"});
  entries.push_back({"META-INF/com.apple.ibooks.display-options.xml", display, true, "Failed to add display options"});
  entries.push_back({"OEBPS/content.opf", opf, true, "Failed to add package document"});
  entries.push_back({"OEBPS/toc.ncx", ncx, true, "Failed to add navigation"});
  entries.push_back({"OEBPS/nav.xhtml", nav, true, "Failed to add navigation"});
  entries.push_back({"OEBPS/stylesheet.css", book.stylesheet, true, "Failed to add stylesheet"});
  if (book.cover) entries.push_back({"OEBPS/" + book.cover->file_name, book.cover->bytes, false, "Failed to add cover"});
  for (const EpubResource& img : book.images) {
    entries.push_back({"OEBPS/" + img.file_name, img.bytes, false, "Failed to add " + img.file_name});
  }
  for (const EpubPage& p : book.pages) {
    entries.push_back({"OEBPS/" + p.file_name, p.xhtml, true, "Failed to add " + p.title});
  }
  entries.push_back({"OEBPS/toc.xhtml", toc, true, "Failed to add toc.xhtml"});

  for (const Entry& e : entries) {
    if (Status s = add_entry(za, e.name.c_str(), e.data, e.compress); !s) return fail(e.failure + ": " + s.error());
  }
  if (zip_close(za) < 0) return fail("Failed to generate EPUB: " + zip_error_text(za));
  archive.za = nullptr;

  if (zip_source_open(buffer) < 0) return fail("Failed to generate EPUB: cannot read the container");
  zip_source_seek(buffer, 0, SEEK_END);
  const zip_int64_t size = zip_source_tell(buffer);
  zip_source_seek(buffer, 0, SEEK_SET);
  std::string bytes(static_cast<std::size_t>(size < 0 ? 0 : size), '\0');
  const zip_int64_t got = zip_source_read(buffer, bytes.data(), bytes.size());
  zip_source_close(buffer);
  if (size < 0 || got != size) return fail("Failed to generate EPUB: cannot read the container");
  return bytes;
}

}  // namespace korvi::exporter
