#include "export/export_frame.hpp"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <system_error>
#include <thread>

#include "base/ascii_case.hpp"
#include "base/files.hpp"
#include "base/json_text.hpp"
#include "base/shown_text.hpp"
#include "base/stamps.hpp"
#include "base/unicode/unicode.hpp"
#include "export/book_identifier.hpp"
#include "export/epub_package.hpp"
#include "export/output_file.hpp"
#include "export/pdf_document.hpp"
#include "export/pdf_render.hpp"
#include "export/themes.hpp"
#include "export/tiptap_to_xhtml.hpp"
#include "model/document.hpp"
#include "project/cover_image.hpp"
#include "project/manifest_access.hpp"
#include "project/name_checks.hpp"
#include "project/section_folders.hpp"
#include "project/slug.hpp"

namespace korvi::exporter {
namespace {

// Reading sections is mostly parsing: a few threads are plenty.
constexpr std::size_t k_max_reading_threads = 8;

namespace fs = std::filesystem;

// Whether an entry is at `path` (a link counts, whatever it points at; the
// read then refuses it). Only "no such file" means absent: a folder that may
// not be searched is an error, so that an export never leaves a chapter out
// without saying so.
Result<bool> is_present(const fs::path& path) {
  std::error_code ec;
  const fs::file_status st = fs::symlink_status(path, ec);
  if (!ec) return st.type() != fs::file_type::not_found;
  if (ec == std::errc::no_such_file_or_directory) return false;
  return fail(ec.message());
}

json::Value empty_section_document() {
  json::Array blocks;
  blocks.push_back(document::empty_paragraph());
  return document::doc(std::move(blocks));
}

struct ExportStart {
  fs::path project;
  ProjectManifest manifest;
  fs::path output;
};

bool ends_with_extension(const std::string& path, std::string_view extension) {
  if (path.size() <= extension.size()) return false;
  return ascii_lower(std::string_view(path).substr(path.size() - extension.size())) == extension;
}

Result<ExportStart> shared_start(std::string_view project_path,
                                 const std::optional<std::string>& output_path,
                                 std::string_view extension) {
  ExportStart start;
  start.project = fs::path(std::string(project_path));
  const std::string text = TRY(read_file_bytes(korvi::project::manifest_path(start.project))
                                   .context("Failed to read manifest"));
  start.manifest = TRY(manifest_from_json(text).context("Failed to parse manifest"));

  if (output_path) {
    // The caller names the file: it must be a whole path to a file of this
    // format, so a bare or relative name never lands somewhere unexpected.
    if (!fs::path(*output_path).is_absolute())
      return fail("Output path must be absolute: " + short_prefix(*output_path));
    if (!ends_with_extension(*output_path, extension)) {
      return fail("Output path must end in " + std::string(extension) + ": " +
                  short_prefix(*output_path));
    }
    start.output = *output_path;
    return start;
  }
  const fs::path folder = start.project / "exports";
  std::error_code ec;
  fs::create_directories(folder, ec);
  if (ec) return fail("Failed to create exports dir: " + ec.message());
  std::string base = export_file_slug(start.manifest.title);
  if (base.empty()) base = "untitled";
  start.output = folder / (base + std::string(extension));
  return start;
}

std::uint64_t chapter_count(const ProjectManifest& m) {
  std::uint64_t n = 0;
  for (const SpineEntry& e : m.spine) n += e.type == SpineEntryType::Chapter ? 1 : 0;
  return n;
}

Result<ExportResult> finish(const fs::path& output, std::string format, const ProjectManifest& m) {
  std::error_code ec;
  const std::uintmax_t size = fs::file_size(output, ec);
  if (ec) return fail("Failed to get file metadata: " + ec.message());
  return ExportResult{output.string(), std::move(format), size, chapter_count(m), {}};
}

// The cover in `assets`: the first of cover.jpg, .jpeg, .png, .webp. It is
// packaged as the kind of picture its bytes hold, named by that kind; a file
// that holds none (put there by hand, or kept from before covers were
// checked) is left out rather than failing the book.
Result<std::optional<EpubResource>> read_cover(const fs::path& project) {
  for (std::string_view ext : {"jpg", "jpeg", "png", "webp"}) {
    const std::string name = "cover." + std::string(ext);
    const fs::path path = project / "assets" / name;
    if (!TRY(is_present(path).context("Failed to read cover"))) continue;
    std::string bytes = TRY(read_file_bytes_no_follow(path).context("Failed to read cover"));
    const std::optional<PictureType> type = korvi::project::cover_picture_type(bytes);
    if (!type) return std::optional<EpubResource>();
    const bool named_right = ext == type->extension || (ext == "jpeg" && *type == k_jpeg_picture);
    return std::optional<EpubResource>(
        EpubResource{named_right ? name : "cover." + std::string(type->extension),
                     std::string(type->media_type), std::move(bytes)});
  }
  return std::optional<EpubResource>();
}

}  // namespace

std::string export_file_slug(std::string_view title) {
  return korvi::project::file_name_slug(title);
}

std::string book_language(std::string_view language) {
  // A BCP 47-shaped tag: subtags of 1 to 8 letters or digits joined by "-",
  // the first of letters only.
  const std::string_view tag = unicode::trim_whitespace(language);
  bool ok = !tag.empty();
  std::size_t subtag = 0;
  std::size_t length = 0;
  for (char c : tag) {
    const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    const bool digit = c >= '0' && c <= '9';
    if (c == '-') {
      ok = ok && length > 0;
      ++subtag;
      length = 0;
    } else if (letter || (digit && subtag > 0)) {
      ok = ok && ++length <= 8;
    } else {
      ok = false;
    }
  }
  ok = ok && length > 0;
  return ok ? std::string(tag) : std::string("en");
}

Result<json::Value> load_section_document(const fs::path& project, const SpineEntry& entry) {
  // The name comes from the manifest: one that is no plain file name could
  // make the export read outside the project.
  const std::string name = short_prefix(entry.file);
  const std::string reading = "Failed to read " + name;
  TRY(korvi::project::check_section_file_name(entry.file).context(reading));
  const fs::path path = korvi::project::section_file_path(
      project, korvi::project::section_folder_of(entry.type), entry.file);
  if (!TRY(is_present(path).context(reading))) return empty_section_document();
  const std::string text = TRY(read_file_bytes_no_follow(path).context(reading));
  return json::parse_json(text).context("Failed to parse " + name);
}

Result<std::vector<json::Value>> load_section_documents(const fs::path& project,
                                                        const std::vector<SpineEntry>& spine) {
  std::vector<std::optional<Result<json::Value>>> loaded(spine.size());
  std::atomic<std::size_t> next{0};
  auto work = [&] {
    for (std::size_t i = next++; i < spine.size(); i = next++)
      loaded[i].emplace(load_section_document(project, spine[i]));
  };
  const std::size_t threads = std::min<std::size_t>(
      {std::max(1u, std::thread::hardware_concurrency()), k_max_reading_threads, spine.size()});
  {
    std::vector<std::jthread> pool;
    for (std::size_t t = 1; t < threads; ++t) pool.emplace_back(work);
    work();
  }
  std::vector<json::Value> docs;
  docs.reserve(spine.size());
  for (auto& doc : loaded) docs.push_back(TRY(std::move(*doc)));
  return docs;
}

Result<ExportResult> export_epub(std::string_view project_path,
                                 const std::optional<std::string>& output_path) {
  const ExportStart s = TRY(shared_start(project_path, output_path, ".epub"));
  const ProjectManifest& m = s.manifest;

  EpubBook book;
  book.stylesheet = std::string(theme_stylesheet(m.theme));
  EpubMetadata& meta = book.metadata;
  // Readers and validators expect a title; a book without one is "Untitled",
  // as its file is.
  meta.title = unicode::trim_whitespace(m.title).empty() ? std::string("Untitled") : m.title;
  meta.author = m.author.name;
  meta.language = book_language(m.language);
  meta.identifier = book_identifier(m);
  meta.publisher = m.publisher;
  meta.description = m.subtitle;

  book.cover = TRY(read_cover(s.project));

  XhtmlContext context;
  context.language = meta.language;
  context.images = [&book](EmbeddedPicture picture) -> std::optional<std::string> {
    char name[48];
    std::snprintf(name, sizeof name, "images/image_%03zu.%s", book.images.size() + 1,
                  picture.extension.c_str());
    book.images.push_back({name, std::move(picture.media_type), std::move(picture.bytes)});
    return std::string(name);
  };
  const std::vector<json::Value> docs = TRY(load_section_documents(s.project, m.spine));
  book.pages.reserve(m.spine.size());
  for (std::size_t i = 0; i < m.spine.size(); ++i) {
    const SpineEntry& entry = m.spine[i];
    book.pages.push_back({content_page_name(i), entry.title,
                          guide_type_for_entry(to_string(entry.type), entry.file),
                          render_doc_xhtml(docs[i], entry.title, "stylesheet.css", context)});
  }

  const std::string archive = TRY(build_epub_archive(book));
  TRY(write_output_file(s.output, archive,
                        {"Failed to create output file", "Failed to generate EPUB"}));
  return finish(s.output, "epub", m);
}

Result<ExportResult> export_pdf(std::string_view project_path,
                                const std::optional<std::string>& output_path) {
  const ExportStart s = TRY(shared_start(project_path, output_path, ".pdf"));
  const ProjectManifest& m = s.manifest;

  const Theme theme = theme_for_export(m.theme, parse_trim_size(m.trim_size));
  // The fonts get ready while the sections are read.
  const std::jthread fonts_ready([family = theme.font_family] { warm_up_pdf_fonts(family); });
  std::vector<json::Value> docs = TRY(load_section_documents(s.project, m.spine));
  std::vector<PdfSection> sections;
  sections.reserve(m.spine.size());
  for (std::size_t i = 0; i < m.spine.size(); ++i) {
    const SpineEntry& entry = m.spine[i];
    sections.push_back({entry.title, std::move(docs[i]), std::string(to_string(entry.type))});
  }
  const PdfDocument laid_out = TRY(build_pdf_document(m.title, m.author.name, sections, theme));
  RenderedPdf rendered = TRY(render_pdf(laid_out).context("Failed to render PDF"));
  TRY(write_output_file(s.output, rendered.bytes,
                        {"Failed to render PDF", "Failed to render PDF"}));
  ExportResult result = TRY(finish(s.output, "pdf", m));
  result.missing_characters = std::move(rendered.missing);
  return result;
}

}  // namespace korvi::exporter
