#pragma once
// The five AI commands that make one LLM call from texts the page passes in.
// Each loads the settings, sends its prompt, and, when a project path is given
// and the command stores its result, runs the save cycle (whose errors do not
// change the answer). An LLM error is the answer and nothing is saved.
#include <optional>
#include <string>

#include "base/result.hpp"
#include "model/ai_answers.hpp"

namespace korvi::llm {

Result<AiTextResponse> ai_realism_check(const std::string& passage, const std::string& question);
Result<AiTextResponse> ai_generate_blurb(const std::optional<std::string>& project_path,
                                         const std::string& synopsis, const std::string& genre);
Result<AiTextResponse> ai_generate_keywords(const std::optional<std::string>& project_path,
                                            const std::string& blurb, const std::string& genre);
Result<AiTextResponse> ai_generate_categories(const std::optional<std::string>& project_path,
                                              const std::string& blurb, const std::string& genre);
Result<AiTextResponse> ai_comp_titles(const std::optional<std::string>& project_path,
                                      const std::string& blurb, const std::string& genre,
                                      const std::string& themes);

}  // namespace korvi::llm
