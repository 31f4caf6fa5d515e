#pragma once
// Answer records of the export: the result of an export and the entries of
// the export catalogues.
#include <cstdint>
#include <string>
#include <vector>

#include "model/type_names.hpp"

namespace korvi {

namespace json {
class Writer;
}

// A character that no face of the PDF has: it prints as the missing-glyph
// box, and the export dialog names it.
struct MissingCharacter {
  std::string character;   // the character itself
  std::string code_point;  // `codePoint`: "U+E000"
  std::string section;     // the title of the section it is first in; empty: the title page
};

struct ExportResult {
  std::string path;                 // the file written
  std::string format;               // "epub" or "pdf"
  std::uint64_t size_bytes = 0;     // `sizeBytes`
  std::uint64_t chapter_count = 0;  // `chapterCount`: spine entries of type "chapter"
  // `missingCharacters`: of a PDF, each once in book order; empty for EPUB.
  std::vector<MissingCharacter> missing_characters;
};

// One entry of get_export_formats.
struct ExportFormat {
  std::string id;
  std::string name;
  std::string description;
  std::string extension;  // without the dot
  bool available = true;
};

// One entry of list_trim_sizes and list_export_themes.
struct OptionEntry {
  std::string id;
  std::string label;
};

std::string export_result_to_json(const ExportResult& result);
std::string export_formats_to_json(const std::vector<ExportFormat>& formats);
std::string option_entries_to_json(const std::vector<OptionEntry>& options);

std::string to_compact_json(const ExportResult& result);
std::string to_compact_json(const ExportFormat& format);
std::string to_compact_json(const std::vector<ExportFormat>& formats);
std::string to_compact_json(const OptionEntry& option);
std::string to_compact_json(const std::vector<OptionEntry>& options);

void write_json(json::Writer& w, const MissingCharacter& character);
void write_json(json::Writer& w, const ExportResult& result);
void write_json(json::Writer& w, const ExportFormat& format);
void write_json(json::Writer& w, const OptionEntry& option);

// The names the page knows these records by.
template <>
inline constexpr std::string_view model::record_name<MissingCharacter> = "MissingCharacter";
template <>
inline constexpr std::string_view model::record_name<ExportResult> = "ExportResult";
template <>
inline constexpr std::string_view model::record_name<ExportFormat> = "ExportFormat";
template <>
inline constexpr std::string_view model::record_name<OptionEntry> = "OptionEntry";

}  // namespace korvi
