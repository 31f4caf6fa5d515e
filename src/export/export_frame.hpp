#pragma once
// The two export commands: read the project, decide where the file goes,
// load every section, write the book and answer what was written.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "base/json_value.hpp"
#include "base/result.hpp"
#include "model/export_answers.hpp"
#include "model/manifest.hpp"

namespace korvi::exporter {

// The book as an EPUB 2 file; without `output_path` into the project's
// `exports` folder, named after the title.
Result<ExportResult> export_epub(std::string_view project_path,
                                 const std::optional<std::string>& output_path);

// The book as a print PDF in the theme and trim size of the manifest.
Result<ExportResult> export_pdf(std::string_view project_path,
                                const std::optional<std::string>& output_path);

// The base name of the default output file: the title lower-cased, every run
// of characters that are no letter or digit turned into one "-"; may be empty.
std::string export_file_slug(std::string_view title);

// The document of a spine entry; a missing section file gives one empty
// paragraph. The entry's `file` must be a plain file name.
Result<json::Value> load_section_document(const std::filesystem::path& project,
                                          const SpineEntry& entry);

// The documents of every spine entry, in spine order, read several at once
// (each section is a file of its own). The first failure in spine order is
// the one reported.
Result<std::vector<json::Value>> load_section_documents(const std::filesystem::path& project,
                                                        const std::vector<SpineEntry>& spine);

// The language tag the book's pages and package carry: the manifest's when it
// is a well-formed tag, else "en".
std::string book_language(std::string_view language);

}  // namespace korvi::exporter
