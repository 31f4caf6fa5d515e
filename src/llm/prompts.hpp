#pragma once
// The fixed system prompts of the single-call AI commands.
#include <string_view>

namespace korvi::llm {

extern const std::string_view kRealismPrompt;
extern const std::string_view kBlurbPrompt;
extern const std::string_view kCategoriesPrompt;
extern const std::string_view kKeywordsPrompt;
extern const std::string_view kCompTitlesPrompt;

}  // namespace korvi::llm
