#pragma once
// A project's saved AI results (file `ai-results.json`): the last result of
// each kind of analysis, and the genre and themes last given.
#include <optional>
#include <string>

#include "base/json_value.hpp"
#include "base/result.hpp"
#include "model/type_names.hpp"

namespace korvi {

namespace json {
class Writer;
}

struct SavedResult {
  std::string content;
  std::string generated_at;  // `generatedAt`
  std::string model;
};

// Every field optional; fields that are none are left out when written.
struct AiResults {
  std::optional<SavedResult> blurb;
  std::optional<SavedResult> keywords;
  std::optional<SavedResult> categories;
  std::optional<SavedResult> comps;
  std::optional<SavedResult> sensitivity;
  std::optional<SavedResult> consistency;
  std::optional<SavedResult> bible_draft;  // `bibleDraft`
  std::optional<SavedResult> timeline;
  std::optional<std::string> genre;
  std::optional<std::string> themes;
};

// The text of `ai-results.json`; faults end with " at line L column C".
Result<AiResults> ai_results_from_json(std::string_view text);
// The `data` argument of save_ai_results_data (object or array form).
Result<AiResults> ai_results_from_value(const json::Value& value);

// The file form (pretty) and the answer of load_ai_results (compact).
std::string ai_results_to_pretty_json(const AiResults& results);
std::string ai_results_to_json(const AiResults& results);
std::string saved_result_to_pretty_json(const SavedResult& result);
std::string saved_result_to_json(const SavedResult& result);

std::string to_pretty_json(const AiResults& results);
std::string to_compact_json(const AiResults& results);
std::string to_compact_json(const SavedResult& result);
void write_json(json::Writer& w, const AiResults& results);
void write_json(json::Writer& w, const SavedResult& result);

// The names the page knows these records by.
template <>
inline constexpr std::string_view model::record_name<SavedResult> = "SavedResult";
template <>
inline constexpr std::string_view model::record_name<AiResults> = "AiResults";

}  // namespace korvi
