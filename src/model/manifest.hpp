#pragma once
// The project manifest (file `korvi.json`) and its spine: the book's metadata,
// its export choices and its sections in reading order.
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/json_value.hpp"
#include "base/result.hpp"
#include "model/type_names.hpp"

namespace korvi {

namespace json {
class TextReader;
class ValueReader;
class Writer;
}  // namespace json

// The kind of a section; it also selects the section's folder.
enum class SpineEntryType : std::uint8_t { FrontMatter, Chapter, BackMatter };

inline constexpr std::array<std::string_view, 3> kSpineEntryTypeValues = {"front-matter", "chapter",
                                                                          "back-matter"};
constexpr std::span<const std::string_view> enum_values(SpineEntryType) {
  return kSpineEntryTypeValues;
}
constexpr std::string_view enum_name(SpineEntryType) { return "SpineEntryType"; }
constexpr std::string_view to_string(SpineEntryType t) {
  return kSpineEntryTypeValues[static_cast<std::size_t>(t)];
}

struct Author {
  std::string name;
  std::string bio;
};

struct Series {
  std::string name;
  std::optional<std::uint32_t> number;
};

struct SpineEntry {
  SpineEntryType type = SpineEntryType::Chapter;
  std::string file;  // the section file's name without ".json"
  std::string title;
};

std::string default_language();  // "en"
std::string default_theme();     // "classic"

struct ProjectManifest {
  std::string version;
  std::string title;
  std::string subtitle;
  Author author;
  std::string language = default_language();
  std::string isbn;
  std::string publisher;
  std::optional<Series> series;
  std::vector<SpineEntry> spine;
  std::string theme = default_theme();
  std::string trim_size;  // key `trimSize`
  std::string created;
  std::string modified;
};

// --- reading ----------------------------------------------------------------

// The whole text of `korvi.json`; faults end with " at line L column C".
Result<ProjectManifest> manifest_from_json(std::string_view text);
// The `spine` argument of reorder_spine: a list of entries (no positions).
Result<std::vector<SpineEntry>> spine_from_value(const json::Value& value);
// The `target` argument of save_snippet.
Result<SpineEntryType> spine_entry_type_from_value(const json::Value& value);
// One entry type at the reader's position (used inside other record readers).
bool spine_entry_type_from_json(json::TextReader& reader, SpineEntryType& out);

// Readers of these records as fields of other records.
bool read_field(json::TextReader& r, Author& out);
bool read_field(json::ValueReader& r, Author& out);
bool read_field(json::TextReader& r, Series& out);
bool read_field(json::ValueReader& r, Series& out);
bool read_field(json::TextReader& r, SpineEntry& out);
bool read_field(json::ValueReader& r, SpineEntry& out);

// --- writing ----------------------------------------------------------------

// The file form of `korvi.json` (pretty, no final line break).
std::string manifest_to_pretty_json(const ProjectManifest& m);
// The answer form (compact).
std::string manifest_to_json(const ProjectManifest& m);
std::string spine_entry_to_json(const SpineEntry& e);

std::string to_pretty_json(const ProjectManifest& m);
std::string to_compact_json(const ProjectManifest& m);
std::string to_compact_json(const SpineEntry& e);
std::string to_compact_json(const std::vector<SpineEntry>& spine);

// Members one by one, for writers of enclosing forms.
void write_json(json::Writer& w, const ProjectManifest& m);
void write_json(json::Writer& w, const Author& a);
void write_json(json::Writer& w, const Series& s);
void write_json(json::Writer& w, const SpineEntry& e);
void write_entry_type_field(json::Writer& w, std::string_view key, SpineEntryType type);

// The names the page knows these records by.
template <>
inline constexpr std::string_view model::record_name<Author> = "Author";
template <>
inline constexpr std::string_view model::record_name<Series> = "Series";
template <>
inline constexpr std::string_view model::record_name<SpineEntry> = "SpineEntry";
template <>
inline constexpr std::string_view model::record_name<ProjectManifest> = "ProjectManifest";

}  // namespace korvi
