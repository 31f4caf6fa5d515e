#pragma once
// Turning the entries of a story-bible extraction into notes of the project:
// one new note per entry whose title no file of the notes folder carries yet,
// tagged "ai-generated" and given one colour so the author can tell them from
// notes written by hand.
#include <cstdint>
#include <filesystem>
#include <string_view>
#include <vector>

#include "base/json_value.hpp"
#include "base/result.hpp"

namespace korvi::llm {

inline constexpr std::string_view kImportedNoteColor = "#6366f1";
inline constexpr std::string_view kImportedNoteTag = "ai-generated";
// The field that keeps a category the notes do not know (see bible_import.cpp).
inline constexpr std::string_view kModelCategoryField = "Category";

// Whether the file reads as JSON whose `title` is exactly `title`.
bool note_file_has_title(const std::filesystem::path& file, std::string_view title);
// The files of the notes folder for which note_file_has_title holds; none when
// the folder cannot be listed.
std::vector<std::filesystem::path> find_notes_with_title(const std::filesystem::path& notes_dir,
                                                         std::string_view title);

// The note file object for one entry (keys sorted when written).
json::Value imported_note(const json::Value& entity, std::string_view id, std::string_view now,
                          std::uint32_t sort_order);

// The number of notes written. "Invalid entities JSON: {}", "Expected a JSON
// array of entities", "Failed to read project manifest: {}" (no project
// there), "Failed to create notes dir: {}", "Failed to write note: {}".
Result<std::uint32_t> ai_import_bible_entries(std::string_view project_path,
                                              std::string_view entities_json);

}  // namespace korvi::llm
