#pragma once
// Offline cost estimates of the AI analyses from the manuscript digest and the
// model name, by a fixed table of prices and context budgets.
#include <cstdint>
#include <string>
#include <string_view>

#include "base/result.hpp"
#include "model/ai_answers.hpp"

namespace korvi::llm {

struct ModelRate {
  double input_per_million = 3;
  double output_per_million = 15;
  std::uint64_t context_budget = 127'500;
};

// The first matching row: exact gpt-4o / gpt-4o-mini / gpt-4.1 / -mini / -nano,
// then names containing opus, sonnet, haiku; any other name 3 / 15 / 127,500.
ModelRate model_rate(std::string_view model);

// Whether the book's token estimate is above the model's context budget.
bool exceeds_context_budget(const ManuscriptDigest& digest, std::string_view model);

// kind: that of a multi-step analysis (analysis.hpp), "digest", or one of the
// single calls "keywords", "categories", "comps"; any other text is one
// generic call.
CostEstimate estimate_ai_cost(const ManuscriptDigest& digest, std::string_view model,
                              std::string_view kind);

// The estimate commands: the settings' model and the project's digest (or, for
// ai_estimate_derived, the empty digest). A project estimate is asked by the
// kind of its analysis record.
Result<CostEstimate> estimate_for_project(std::string_view project_path, std::string_view kind);
CostEstimate estimate_derived(std::string_view operation);

}  // namespace korvi::llm
