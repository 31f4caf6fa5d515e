#pragma once
// Snippets: reusable text blocks of the user's library (one file each) and the
// built-ins, with their list summary.
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/json_value.hpp"
#include "base/result.hpp"
#include "model/manifest.hpp"
#include "model/type_names.hpp"

namespace korvi {

enum class SnippetCategory : std::uint8_t {
  AboutAuthor,
  AlsoBy,
  Publisher,
  Dedication,
  Acknowledgements,
  Copyright,
  Epigraph,
  Foreword,
  Custom,
};

inline constexpr std::array<std::string_view, 9> kSnippetCategoryValues = {
    "about-author", "also-by",  "publisher", "dedication", "acknowledgements",
    "copyright",    "epigraph", "foreword",  "custom"};
constexpr std::span<const std::string_view> enum_values(SnippetCategory) {
  return kSnippetCategoryValues;
}
constexpr std::string_view enum_name(SnippetCategory) { return "SnippetCategory"; }
constexpr std::string_view to_string(SnippetCategory c) {
  return kSnippetCategoryValues[static_cast<std::size_t>(c)];
}

struct Snippet {
  std::string id;  // also the file's base name
  std::string title;
  SnippetCategory category = SnippetCategory::Custom;
  std::string description;
  json::Value content;  // a rich-text document, kept as received (null allowed)
  SpineEntryType target = SpineEntryType::BackMatter;
  std::string created;
  std::string modified;
  bool built_in = false;  // `builtIn`; always written false in a file
};

// One entry of the snippet list.
struct SnippetSummary {
  std::string id;
  std::string title;
  SnippetCategory category = SnippetCategory::Custom;
  std::string description;
  SpineEntryType target = SpineEntryType::BackMatter;
  std::string modified;
  bool built_in = false;
};

// The summary of a snippet; `built_in` as the snippet holds it.
SnippetSummary snippet_summary(const Snippet& snippet);

// The whole text of a snippet file; faults end with " at line L column C".
Result<Snippet> snippet_from_json(std::string_view text);
// The `category` argument of save_snippet.
Result<SnippetCategory> snippet_category_from_value(const json::Value& value);
// One category at the reader's position (used inside the snippet reader).
bool snippet_category_from_json(json::TextReader& reader, SnippetCategory& out);

// The snippet file: pretty, `builtIn` always false.
std::string snippet_to_pretty_json(const Snippet& snippet);
// The answer of get_snippet and save_snippet: compact, `builtIn` as held.
std::string snippet_to_json(const Snippet& snippet);
// The answer of list_snippets.
std::string snippet_list_to_json(const std::vector<SnippetSummary>& snippets);
std::string snippet_summaries_to_json(const std::vector<SnippetSummary>& snippets);

std::string to_pretty_json(const Snippet& snippet);
std::string to_compact_json(const Snippet& snippet);
std::string to_compact_json(const SnippetSummary& summary);
std::string to_compact_json(const std::vector<SnippetSummary>& snippets);

// Writes `builtIn` as the record holds it; the file writer passes false.
void write_json(json::Writer& w, const Snippet& snippet);
void write_json(json::Writer& w, const SnippetSummary& summary);
void write_snippet_builtin_field(json::Writer& w, bool built_in);

// The names the page knows these records by.
template <>
inline constexpr std::string_view model::record_name<Snippet> = "Snippet";
template <>
inline constexpr std::string_view model::record_name<SnippetSummary> = "SnippetSummary";

}  // namespace korvi
