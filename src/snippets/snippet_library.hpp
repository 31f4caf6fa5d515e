#pragma once
// The user's snippet library: the eight built-ins followed by the user's own
// snippets, one file per snippet in ~/.korvi/snippets/{id}.json.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

#include "base/json_value.hpp"
#include "base/result.hpp"
#include "model/manifest.hpp"
#include "model/snippet.hpp"

namespace korvi::snippets {

// The snippet library folder, created with its parents when missing.
Result<std::filesystem::path> ensure_snippets_dir();

// The summaries of the built-ins, in their fixed order.
std::vector<SnippetSummary> builtin_snippet_summaries();

// The built-ins, then the user's snippets by title (bytes, stable).
Result<std::vector<SnippetSummary>> list_snippets();

// A built-in id always gives the built-in; other ids read the user's file.
Result<Snippet> get_snippet(std::string_view id);

// Stores a user snippet (a new id when none is given), keeping the `created`
// of a readable stored one. Built-in ids are refused.
Result<Snippet> save_snippet(std::optional<std::string_view> id, std::string_view title,
                             SnippetCategory category, std::string_view description,
                             const json::Value& content, SpineEntryType target);

// Deletes a user snippet; a missing one is no error. Built-in ids are refused.
Status delete_snippet(std::string_view id);

// Writes the snippet's document as a new section of the book (named after the
// slug of its title, made unique in its folder) and adds it to the spine:
// behind the entry at `insert_at`, else behind the last entry of its kind,
// else at the start (front matter) or the end.
Result<SpineEntry> insert_snippet_into_project(std::string_view snippet_id,
                                               std::string_view project_path,
                                               std::optional<std::uint64_t> insert_at);

}  // namespace korvi::snippets
