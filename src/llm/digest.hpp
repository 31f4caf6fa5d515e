#pragma once
// The AI assistant's view of a book: the plain text of every readable section
// in spine order with word counts and token estimates, the whole book as one
// text, and the author's notes flattened into one story-bible text.
#include <cstdint>
#include <string>
#include <string_view>

#include "base/json_value.hpp"
#include "base/result.hpp"
#include "model/ai_answers.hpp"

namespace korvi::llm {

// UTF-8 bytes / 4, rounded up.
std::uint64_t token_estimate(std::string_view text);

// The text of a document node: text runs joined with a space where no white
// space or punctuation stands at the joint, one space after every paragraph,
// heading and block quote; invisible formatting characters removed.
std::string chapter_plain_text(const json::Value& node);

// open_project's error unchanged; sections that cannot be read are left out.
Result<ManuscriptDigest> load_manuscript_digest(std::string_view project_path);

// The notes (sorted by file name, so the same book gives the same prompt) as
// "\n## {title} ({category})\n- {key}: {value}\n…{body}\n"; empty without a
// notes folder; "Failed to read notes directory: {}".
Result<std::string> story_bible_from_notes(std::string_view project_path);

// The digest with fullText emptied (totalTokens kept).
Result<ManuscriptDigest> ai_manuscript_stats(std::string_view project_path);

}  // namespace korvi::llm
