#pragma once
// One record per multi-step AI analysis: the commands that run and estimate
// it, the sections it walks, the prompt and progress message of each step,
// the saved entry a successful run replaces and the formula of its cost
// estimate. The run frame (multi_step.hpp), the estimator (cost_estimate.hpp)
// and the command rows all read these records, so an analysis is described in
// one place: its run file, which also holds what only that run does.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/ai_answers.hpp"
#include "model/ai_results.hpp"

namespace korvi::llm {

// An estimate before pricing: what a run will send, receive and how often.
struct EstimateFigures {
  std::uint64_t input_tokens = 0;
  std::uint64_t output_tokens = 0;
  std::uint64_t calls = 0;
  std::string explanation;
};

// The sections of the digest a run makes a call for.
enum class Sections {
  All,           // every section that could be read, whatever its type
  ChaptersOnly,  // only those whose type is exactly "chapter"
};

struct Analysis {
  std::string_view command = {};           // the command that runs it
  std::string_view estimate_command = {};  // the command that estimates it
  std::string_view kind = {};              // the estimate kind that names it
  bool with_story_bible = false;
  Sections sections = Sections::All;
  // Before each section's call, "{section_step}: {title}..." is told.
  std::string_view section_step = {};
  std::string_view section_prompt = {};
  // The message before the final call; empty when the run has none.
  std::string_view final_step = {};
  std::string_view final_prompt = {};
  // When set, a book within the model's context budget is not walked: the
  // final call alone is made, told as step 1 of 1 with this message.
  std::string_view whole_book_step = {};
  std::optional<SavedResult> AiResults::*saved_entry = nullptr;
  // The tokens and calls of a run over `digest`, for a model whose context
  // budget is `context_budget`.
  EstimateFigures (*estimate)(const ManuscriptDigest& digest,
                              std::uint64_t context_budget) = nullptr;
};

// Each defined in its run file.
extern const Analysis kBlurbFromManuscript;
extern const Analysis kSensitivityRead;
extern const Analysis kConsistencyCheck;
extern const Analysis kBibleExtraction;
extern const Analysis kTimelineExtraction;

// The five, in the order of the command table.
extern const std::array<const Analysis*, 5> kAnalyses;

// The analysis that the estimate kind names, or none.
const Analysis* analysis_of_kind(std::string_view kind);

// Σ of the sections' token estimates, the base of most estimate formulas.
std::uint64_t sum_section_tokens(const std::vector<ChapterDigest>& sections);

// A section of type "chapter", the only type a chapters-only run reads.
bool is_chapter_section(const ChapterDigest& section);
// The chapter-type sections, in spine order.
std::vector<ChapterDigest> select_chapter_sections(const std::vector<ChapterDigest>& sections);

}  // namespace korvi::llm
