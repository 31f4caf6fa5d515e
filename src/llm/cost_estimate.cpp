// Cost estimates: a fixed table of prices and context budgets, and per kind
// of analysis the calls and tokens it will use.
#include "llm/cost_estimate.hpp"

#include <algorithm>
#include <cstdio>

#include "base/text_concat.hpp"
#include "llm/digest.hpp"
#include "llm/settings.hpp"

namespace korvi::llm {

namespace {

std::string n(std::uint64_t value) { return std::to_string(value); }

std::string cost_display(double cost) {
  if (cost < 0.01) return "< $0.01";
  char text[64];
  std::snprintf(text, sizeof text, "~$%.2f", cost);
  return text;
}

}  // namespace

ModelRate model_rate(std::string_view model) {
  if (model == "gpt-4o") return {2.5, 10, 127'500};
  if (model == "gpt-4o-mini") return {0.15, 0.6, 127'500};
  if (model == "gpt-4.1") return {2, 8, 999'500};
  if (model == "gpt-4.1-mini") return {0.4, 1.6, 999'500};
  if (model == "gpt-4.1-nano") return {0.1, 0.4, 999'500};
  if (model.find("opus") != std::string_view::npos) return {15, 75, 199'500};
  if (model.find("sonnet") != std::string_view::npos) return {3, 15, 199'500};
  if (model.find("haiku") != std::string_view::npos) return {0.8, 4, 199'500};
  return {3, 15, 127'500};
}

CostEstimate estimate_ai_cost(const ManuscriptDigest& digest, std::string_view model,
                              std::string_view kind) {
  const ModelRate rate = model_rate(model);
  const std::uint64_t S = digest.chapters.size();
  const std::uint64_t P = digest.total_tokens;
  const std::uint64_t W = digest.total_words;
  const std::uint64_t u = rate.context_budget;
  std::uint64_t sum_t = 0;  // Σ T(i)
  for (const auto& c : digest.chapters) sum_t += c.token_estimate;

  std::uint64_t input = 2'000, output = 500, calls = 1;
  std::string explanation = "Uses the generated blurb as input (1 API call).";
  if (kind == "blurb" && P <= u) {
    input = P + 500;
    output = 1'200;
    explanation = concat(
        "Your full manuscript (", n(W), " words, ~", n(P),
        " tokens) fits in a single context window. One API call will read everything and generate "
        "the blurb.");
  } else if (kind == "blurb") {
    std::uint64_t capped = 0;
    for (const auto& c : digest.chapters) capped += std::min(u, c.token_estimate);
    input = capped + 200 * S + 500;
    output = 200 * S + 1'200;
    calls = S + 1;
    explanation = concat(
        "Your manuscript (", n(W), " words, ~", n(P),
        " tokens) exceeds the model's context window. Each chapter will be summarised first (",
        n(S), " calls), then the blurb will be generated from the combined summaries (1 call).");
  } else if (kind == "bible") {
    input = sum_t + 500 * S + 1'000 * S + 500;
    output = 1'000 * S + 3'000;
    calls = S + 1;
    explanation = concat("Entities are extracted from each chapter (", n(S),
                         " calls), then consolidated into deduplicated bible entries (1 call).");
  } else if (kind == "digest") {
    input = sum_t + 500 * S;
    output = 200 * S;
    calls = S;
    explanation = concat("Each chapter will be summarised into a brief digest (", n(S), " calls).");
  } else if (kind == "timeline") {
    std::uint64_t C = 0;
    input = 0;
    for (const auto& c : digest.chapters) {
      if (c.entry_type != "chapter") continue;
      ++C;
      input += c.token_estimate + 500;
    }
    output = 600 * C;
    calls = C;
    explanation = concat("Events are extracted from each chapter (", n(C),
                         " calls) and displayed as an interactive visual timeline.");
  } else if (kind == "consistency") {
    input = 0;
    for (std::uint64_t i = 0; i < S; ++i)
      input += digest.chapters[i].token_estimate + 500 + 150 * i;
    input += 200 * S + 500;
    output = 800 * S + 3'000;
    calls = S + 1;
    explanation = concat(
        "Each chapter is checked against an accumulating facts ledger (", n(S),
        " calls), then a final consistency report is generated (1 call). Input grows as facts "
        "accumulate across ",
        n(S), " chapters.");
  } else if (kind == "sensitivity") {
    input = sum_t + 500 * S + 2'000 * S + 500;
    output = 2'000 * S + 3'000;
    calls = S + 1;
    explanation =
        concat("Each chapter will be analysed individually (", n(S),
               " calls), then a synthesis report will be generated (1 call). Total: ", n(W),
               " words across ", n(S), " chapters.");
  } else if (kind == "keywords") {
    output = 200;
  } else if (kind == "categories") {
    output = 400;
  } else if (kind == "comps") {
    output = 600;
  }

  CostEstimate e;
  e.input_tokens = input;
  e.output_tokens_estimate = output;
  e.total_tokens = input + output;
  e.llm_calls = static_cast<std::uint32_t>(calls);
  e.estimated_cost_usd = rate.input_per_million * static_cast<double>(input) / 1'000'000.0 +
                         rate.output_per_million * static_cast<double>(output) / 1'000'000.0;
  e.cost_display = cost_display(e.estimated_cost_usd);
  e.explanation = std::move(explanation);
  e.needs_digest = P > u;
  return e;
}

Result<CostEstimate> estimate_for_project(std::string_view project_path, std::string_view kind) {
  const LlmConfig config = load_llm_config();
  auto digest = load_manuscript_digest(project_path);
  if (!digest.ok()) return digest.take_error();
  return estimate_ai_cost(*digest, config.model, kind);
}

CostEstimate estimate_derived(std::string_view operation) {
  return estimate_ai_cost(ManuscriptDigest{}, load_llm_config().model, operation);
}

}  // namespace korvi::llm
