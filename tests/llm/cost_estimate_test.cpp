// Cost estimates: the rate table, every kind's figures and the display.
#include <gtest/gtest.h>

#include "llm/cost_estimate.hpp"
#include "llm/llm_test_support.hpp"
#include "llm/settings.hpp"

namespace korvi::llm {
namespace {

// Checks the cost estimator with hand-made digests, so that no manuscript has to be read for most
// tests. This helper builds a digest from token counts and entry types; its total is passed
// separately because a real total also covers the headings and separators between chapters. The
// tests then follow the figures from the rate table through tokens and calls to the dollar amount,
// its display and the explanation. The last test goes through the commands that take the model
// from the saved settings.
ManuscriptDigest digest_of(const std::vector<std::pair<std::uint64_t, const char*>>& sections,
                           std::uint64_t total, std::uint64_t words = 0) {
  ManuscriptDigest d;
  for (const auto& [tokens, type] : sections) {
    ChapterDigest c;
    c.token_estimate = tokens;
    c.entry_type = type;
    d.chapters.push_back(c);
  }
  d.total_tokens = total;
  d.total_words = words;
  return d;
}

TEST(CostEstimate, TheRateTable) {
  struct Case {
    const char* model;
    double in, out;
    std::uint64_t budget;
  };
  // The gpt names match only as a whole, so a dated variant falls back to 3 and 15 dollars with
  // the smallest budget. The Claude names match on a lower-case part: "claude-Opus-4" falls back
  // too, and "opus-haiku" shows that opus is tried before haiku. The sonnet row has the fallback's
  // prices but a larger budget, so the budget is what tells the two apart.
  const Case cases[] = {
      {"gpt-4o", 2.5, 10, 127'500},
      {"gpt-4o-mini", 0.15, 0.6, 127'500},
      {"gpt-4.1", 2, 8, 999'500},
      {"gpt-4.1-nano", 0.1, 0.4, 999'500},
      {"claude-sonnet-4-5-20250514", 3, 15, 199'500},
      {"claude-haiku-4-5-20251001", 0.8, 4, 199'500},
      {"claude-Opus-4", 3, 15, 127'500},
      {"gpt-4o-2024-08-06", 3, 15, 127'500},
      {"opus-haiku", 15, 75, 199'500},
      {"", 3, 15, 127'500},
  };
  for (const auto& c : cases) {
    ModelRate r = model_rate(c.model);
    EXPECT_EQ(r.input_per_million, c.in) << c.model;
    EXPECT_EQ(r.output_per_million, c.out) << c.model;
    EXPECT_EQ(r.context_budget, c.budget) << c.model;
  }
}

TEST(CostEstimate, TheWorkedExamples) {
  // 100,500 * 2.5 / 1e6 is 0.25125 and 1,200 * 10 / 1e6 is 0.012, together 0.26325. The input is
  // the manuscript's total plus 500 tokens.
  auto e = estimate_ai_cost(digest_of({}, 100'000, 75'000), "gpt-4o", "blurb");
  EXPECT_EQ(e.input_tokens, 100'500u);
  EXPECT_EQ(e.output_tokens_estimate, 1'200u);
  EXPECT_EQ(e.llm_calls, 1u);
  EXPECT_DOUBLE_EQ(e.estimated_cost_usd, 0.26325);
  EXPECT_EQ(e.cost_display, "~$0.26");
  EXPECT_FALSE(e.needs_digest);
  EXPECT_EQ(e.explanation,
            "Your full manuscript (75000 words, ~100000 tokens) fits in a single context window. "
            "One API call will "
            "read everything and generate the blurb.");

  // 0.15 * 2000 / 1e6 + 0.6 * 200 / 1e6 in doubles, each product divided
  // first: 0.00042 to the last bit but one.
  e = estimate_ai_cost(ManuscriptDigest{}, "gpt-4o-mini", "keywords");
  // EXPECT_DOUBLE_EQ accepts a few units in the last place, so it is the JSON text below that pins
  // the order of the arithmetic.
  EXPECT_DOUBLE_EQ(e.estimated_cost_usd, 0.00042);
  EXPECT_EQ(
      cost_estimate_to_json(e),
      R"({"inputTokens":2000,"outputTokensEstimate":200,"totalTokens":2200,"llmCalls":1,"estimatedCostUsd":0.00041999999999999996,"costDisplay":"< $0.01","explanation":"Uses the generated blurb as input (1 API call).","needsDigest":false})");

  // The total of 6,100 is deliberately not the sum of the chapters, 6,000, so a figure built on
  // the wrong one of the two shows up.
  const auto three = digest_of({{1000, "chapter"}, {2000, "chapter"}, {3000, "chapter"}}, 6100);
  e = estimate_ai_cost(three, "gpt-4o-mini", "bible");
  EXPECT_EQ(e.input_tokens, 11'000u);
  EXPECT_EQ(e.output_tokens_estimate, 6'000u);
  EXPECT_EQ(e.llm_calls, 4u);
  // 11,000 * 0.15 / 1e6 is 0.00165 and 6,000 * 0.6 / 1e6 is 0.0036.
  EXPECT_DOUBLE_EQ(e.estimated_cost_usd, 0.00525);
  EXPECT_EQ(e.cost_display, "< $0.01");
  e = estimate_ai_cost(three, "gpt-4o-mini", "consistency");
  EXPECT_EQ(e.input_tokens, 9'050u);
  EXPECT_EQ(e.output_tokens_estimate, 5'400u);
  EXPECT_EQ(e.llm_calls, 4u);

  // 160,010 tokens exceed the 127,500 budget, so the estimator chooses the digest route by itself;
  // digest_of never sets the flag. The input is both chapters plus 900, and the output equals two
  // summaries of 200 plus the blurb's 1,200.
  e = estimate_ai_cost(digest_of({{100'000, "chapter"}, {60'000, "chapter"}}, 160'010, 9),
                       "gpt-4o-mini", "blurb");
  EXPECT_EQ(e.input_tokens, 160'900u);
  EXPECT_EQ(e.output_tokens_estimate, 1'600u);
  EXPECT_EQ(e.llm_calls, 3u);
  EXPECT_TRUE(e.needs_digest);
  EXPECT_EQ(e.explanation,
            "Your manuscript (9 words, ~160010 tokens) exceeds the model's context window. Each "
            "chapter will be "
            "summarised first (2 calls), then the blurb will be generated from the combined "
            "summaries (1 call).");
  // A chapter larger than the budget is counted only up to it: 127,500 + 60,000 + 900 = 188,400,
  // although the chapter has 130,000 tokens.
  e = estimate_ai_cost(digest_of({{130'000, "chapter"}, {60'000, "chapter"}}, 190'010),
                       "gpt-4o-mini", "blurb");
  EXPECT_EQ(e.input_tokens, 188'400u);

  // Front and back matter are no chapters for the timeline, so no call is made and the total of
  // 1,300 does not matter.
  e = estimate_ai_cost(digest_of({{500, "front-matter"}, {700, "back-matter"}}, 1300),
                       "gpt-4o-mini", "timeline");
  EXPECT_EQ(e.llm_calls, 0u);
  EXPECT_EQ(e.input_tokens, 0u);
  EXPECT_EQ(e.output_tokens_estimate, 0u);
  EXPECT_EQ(e.cost_display, "< $0.01");
  // A zero cost must still be written as 0.0, not as 0.
  EXPECT_NE(cost_estimate_to_json(e).find(R"("estimatedCostUsd":0.0,)"), std::string::npos);
  EXPECT_EQ(e.explanation,
            "Events are extracted from each chapter (0 calls) and displayed as an interactive "
            "visual timeline.");

  e = estimate_ai_cost(ManuscriptDigest{}, "gpt-4o", "summary");
  EXPECT_EQ(e.input_tokens, 2'000u);
  EXPECT_EQ(e.output_tokens_estimate, 500u);
  EXPECT_EQ(e.llm_calls, 1u);

  // Without chapters the synthesis call remains, so the estimate does not drop to zero.
  e = estimate_ai_cost(ManuscriptDigest{}, "gpt-4o", "sensitivity");
  EXPECT_EQ(e.input_tokens, 500u);
  EXPECT_EQ(e.output_tokens_estimate, 3'000u);
  EXPECT_EQ(e.llm_calls, 1u);
  EXPECT_EQ(e.explanation,
            "Each chapter will be analysed individually (0 calls), then a synthesis report will be "
            "generated (1 call). "
            "Total: 0 words across 0 chapters.");
}

TEST(CostEstimate, CostDisplayRounding) {
  // "digest" with gpt-4.1: 2 * (T + 500) / 1e6 + 8 * 200 / 1e6 dollars.
  const std::pair<std::uint64_t, const char*> cases[] = {
      {1'000, "< $0.01"}, {5'000, "~$0.01"}, {749'200, "~$1.50"}, {4'999'200, "~$10.00"}};
  for (const auto& [tokens, display] : cases) {
    auto e = estimate_ai_cost(digest_of({{tokens, "chapter"}}, tokens), "gpt-4.1", "digest");
    EXPECT_EQ(e.cost_display, display) << tokens << " " << e.estimated_cost_usd;
    EXPECT_EQ(e.explanation, "Each chapter will be summarised into a brief digest (1 calls).");
  }
}

class EstimateCommands : public testing::LlmTest {};

TEST_F(EstimateCommands, TheModelComesFromTheSettings) {
  EXPECT_DOUBLE_EQ(estimate_derived("keywords").estimated_cost_usd, 0.00042)
      << "default model gpt-4o-mini";
  // An empty key does not prevent saving, and the estimate needs only the model from the settings.
  LlmConfig c = testing::config_for(LlmProvider::OpenAi, "", "");
  c.model = "gpt-4o";
  ASSERT_TRUE(save_llm_config(c).ok());
  // The same 2,000 and 200 tokens now cost 0.005 + 0.002 dollars, which shows that the saved model
  // is read at each call.
  EXPECT_DOUBLE_EQ(estimate_derived("keywords").estimated_cost_usd,
                   2000 * 2.5 / 1e6 + 200 * 10 / 1e6);
  auto missing = estimate_for_project((root() / "none").string(), "blurb");
  ASSERT_FALSE(missing.ok());
  EXPECT_TRUE(missing.error().starts_with("Failed to read project manifest: "));
}

}  // namespace
}  // namespace korvi::llm
