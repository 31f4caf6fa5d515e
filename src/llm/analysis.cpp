// The list of the multi-step analyses; each record stands in its run file.
#include "llm/analysis.hpp"

namespace korvi::llm {

// Holds addresses, not copies, so the list does not depend on the order in which the run files'
// records are initialised.
const std::array<const Analysis*, 5> kAnalyses = {
    &kBlurbFromManuscript, &kSensitivityRead,    &kConsistencyCheck,
    &kBibleExtraction,     &kTimelineExtraction,
};

// The match is exact, case included; an unknown kind gives nullptr, which the caller must check
// for.
const Analysis* analysis_of_kind(std::string_view kind) {
  for (const Analysis* a : kAnalyses) {
    if (a->kind == kind) return a;
  }
  return nullptr;
}

std::uint64_t sum_section_tokens(const std::vector<ChapterDigest>& sections) {
  std::uint64_t sum = 0;
  for (const auto& s : sections) sum += s.token_estimate;
  return sum;
}

bool is_chapter_section(const ChapterDigest& section) { return section.entry_type == "chapter"; }

// Copies the matching digests and keeps their order, so the result follows the spine only if the
// input does.
std::vector<ChapterDigest> select_chapter_sections(const std::vector<ChapterDigest>& sections) {
  std::vector<ChapterDigest> chapters;
  for (const auto& s : sections) {
    if (is_chapter_section(s)) chapters.push_back(s);
  }
  return chapters;
}

}  // namespace korvi::llm
