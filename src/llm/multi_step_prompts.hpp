#pragma once
// The fixed system prompts of the multi-step AI commands, and the fixed report
// of a consistency check that found nothing.
#include <string_view>

namespace korvi::llm {

extern const std::string_view kChapterSummaryPrompt;
extern const std::string_view kBlurbFromManuscriptPrompt;
extern const std::string_view kSensitivityChapterPrompt;
extern const std::string_view kSensitivitySynthesisPrompt;
extern const std::string_view kConsistencyChapterPrompt;
extern const std::string_view kConsistencySynthesisPrompt;
extern const std::string_view kNoContradictionsReport;
extern const std::string_view kEntityExtractionPrompt;
extern const std::string_view kEntityConsolidationPrompt;
extern const std::string_view kTimelineExtractionPrompt;

}  // namespace korvi::llm
