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

struct ExportResult {
  std::string path;                 // the file written
  std::string format;               // "epub" or "pdf"
  std::uint64_t size_bytes = 0;     // `sizeBytes`
  std::uint64_t chapter_count = 0;  // `chapterCount`: spine entries of type "chapter"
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

void write_json(json::Writer& w, const ExportResult& result);
void write_json(json::Writer& w, const ExportFormat& format);
void write_json(json::Writer& w, const OptionEntry& option);

// The names the page knows these records by.
template <>
inline constexpr std::string_view model::record_name<ExportResult> = "ExportResult";
template <>
inline constexpr std::string_view model::record_name<ExportFormat> = "ExportFormat";
template <>
inline constexpr std::string_view model::record_name<OptionEntry> = "OptionEntry";

}  // namespace korvi
