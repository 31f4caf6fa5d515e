#pragma once
// An EPUB 2 book in memory (OPF 2.0 package document, NCX, two tables of
// contents, style sheet, cover, content pages and their pictures) and its
// OCF ZIP container.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.hpp"

namespace korvi::exporter {

// The name of the table of contents wherever the book shows it.
inline constexpr std::string_view k_toc_name = "Table Of Contents";

struct EpubMetadata {
  std::string identifier;   // ISBN, or a random UUID
  std::string title;        // may be empty
  std::string language;     // a language tag, never empty
  std::string author;       // empty: no creator
  std::string publisher;    // empty: left out
  std::string description;  // empty: left out
};

// A file of the package below OEBPS/ (cover, pictures).
struct EpubResource {
  std::string file_name;
  std::string media_type;
  std::string bytes;
};

struct EpubPage {
  std::string file_name;  // "chapter_000.xhtml"
  std::string title;
  std::string guide_type;  // "text", "title-page", ...
  std::string xhtml;
};

struct EpubBook {
  EpubMetadata metadata;
  std::string stylesheet;
  std::optional<EpubResource> cover;
  std::vector<EpubPage> pages;
  std::vector<EpubResource> images;  // pictures of the pages, under images/
};

// "chapter_" + the spine position with at least three digits + ".xhtml".
std::string content_page_name(std::size_t spine_index);

// The guide type of a spine entry, from its type ("chapter", "front-matter",
// "back-matter") and the fixed words its file name contains.
std::string guide_type_for_entry(std::string_view entry_type, std::string_view file);

// The text files of the package, exposed for tests.
std::string container_xml();
std::string display_options_xml();
std::string package_document(const EpubBook& book);
std::string ncx_document(const EpubBook& book);
std::string toc_page(const EpubBook& book, bool navigation);

// The whole ZIP container: "mimetype" first and stored, then META-INF and OEBPS.
Result<std::string> build_epub_archive(const EpubBook& book);

}  // namespace korvi::exporter
