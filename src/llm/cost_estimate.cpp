// Cost estimates: a fixed table of prices and context budgets, and per kind
// of analysis the calls and tokens it will use (for a multi-step analysis, by
// the formula of its record).
#include "llm/cost_estimate.hpp"

#include <cstdio>

#include "base/text_concat.hpp"
#include "llm/analysis.hpp"
#include "llm/digest.hpp"
#include "llm/settings.hpp"

namespace korvi::llm {

namespace {

std::string n(std::uint64_t value) { return std::to_string(value); }

// Any cost under one cent, zero included, shows as "< $0.01", since two decimals could print it as
// 0.00. Above that 0.376 shows as "~$0.38".
std::string cost_display(double cost) {
  if (cost < 0.01) return "< $0.01";
  char text[64];
  std::snprintf(text, sizeof text, "~$%.2f", cost);
  return text;
}

}  // namespace

// Exact names are tried first, then substrings from top to bottom. A name such as "gpt-4o" with a
// suffix other than "-mini" misses the exact rows and takes the last one.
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

bool exceeds_context_budget(const ManuscriptDigest& digest, std::string_view model) {
  // The comparison is strict: a book of exactly 127,500 tokens still fits gpt-4o.
  return digest.total_tokens > model_rate(model).context_budget;
}

namespace {

// The figures of the kinds that are no multi-step analysis: a summary of every
// section, and the single calls made from the generated blurb.
EstimateFigures other_figures(const ManuscriptDigest& digest, std::string_view kind) {
  if (kind == "digest") {
    const std::uint64_t S = digest.chapters.size();
    // Each section adds 500 input tokens to its own text and 200 tokens of output, so ten sections
    // add 5,000 input tokens, 2,000 output tokens and 10 calls.
    return {sum_section_tokens(digest.chapters) + 500 * S, 200 * S, S,
            concat("Each chapter will be summarised into a brief digest (", n(S), " calls).")};
  }
  // An unknown kind is no error: it keeps these 500 output tokens. This path never reads the
  // digest, which is why estimate_derived can pass an empty one.
  std::uint64_t output = 500;
  if (kind == "keywords") {
    output = 200;
  } else if (kind == "categories") {
    output = 400;
  } else if (kind == "comps") {
    output = 600;
  }
  return {2'000, output, 1, "Uses the generated blurb as input (1 API call)."};
}

}  // namespace

CostEstimate estimate_ai_cost(const ManuscriptDigest& digest, std::string_view model,
                              std::string_view kind) {
  const ModelRate rate = model_rate(model);
  const Analysis* analysis = analysis_of_kind(kind);
  // A record for the kind takes precedence; other_figures is asked only when analysis_of_kind
  // finds none.
  EstimateFigures f =
      analysis ? analysis->estimate(digest, rate.context_budget) : other_figures(digest, kind);

  CostEstimate e;
  e.input_tokens = f.input_tokens;
  e.output_tokens_estimate = f.output_tokens;
  e.total_tokens = f.input_tokens + f.output_tokens;
  e.llm_calls = static_cast<std::uint32_t>(f.calls);
  // Prices are per million tokens. For "keywords" on a sonnet model, 2,000 input tokens at 3 cost
  // 0.006 and 200 output tokens at 15 cost 0.003, together 0.009, shown as "< $0.01".
  e.estimated_cost_usd =
      rate.input_per_million * static_cast<double>(f.input_tokens) / 1'000'000.0 +
      rate.output_per_million * static_cast<double>(f.output_tokens) / 1'000'000.0;
  e.cost_display = cost_display(e.estimated_cost_usd);
  e.explanation = std::move(f.explanation);
  e.needs_digest = exceeds_context_budget(digest, model);
  return e;
}

Result<CostEstimate> estimate_for_project(std::string_view project_path, std::string_view kind) {
  const LlmConfig config = load_llm_config();
  return estimate_ai_cost(TRY(load_manuscript_digest(project_path)), config.model, kind);
}

CostEstimate estimate_derived(std::string_view operation) {
  return estimate_ai_cost(ManuscriptDigest{}, load_llm_config().model, operation);
}

}  // namespace korvi::llm
