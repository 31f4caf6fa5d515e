// The single-call commands' prompts keep their exact bytes.
#include <gtest/gtest.h>

#include "llm/prompts.hpp"

namespace korvi::llm {
namespace {

// Sizes are in bytes, so a dash stored as UTF-8 counts three. The length shows that something was
// added or dropped, and the closing words show whether the tail is still the expected one.
TEST(Prompts, ByteLengthsAndEnds) {
  const std::tuple<std::string_view, std::size_t, std::string_view> cases[] = {
      {kRealismPrompt, 434, "just answer the question or provide the missing detail."},
      {kBlurbPrompt, 672, "Format your response as three clearly labelled sections."},
      {kCategoriesPrompt, 367, "and \"reason\"."},
      {kKeywordsPrompt, 402, "Return them as a JSON array of strings, nothing else."},
      {kCompTitlesPrompt, 464, "\"year\", and \"reason\"."},
  };
  for (const auto& [prompt, bytes, end] : cases) {
    EXPECT_EQ(prompt.size(), bytes) << prompt;
    EXPECT_TRUE(prompt.ends_with(end)) << prompt;
    EXPECT_FALSE(prompt.ends_with("\n"));
  }
  // Pins the line breaks, the bold marks and the three-byte dash in the middle of the prompt,
  // where the closing words say nothing.
  EXPECT_NE(kBlurbPrompt.find(
                "three versions of a blurb:\n\n1. **Short** (~50 words) \xE2\x80\x94 a punchy"),
            std::string_view::npos);
}

}  // namespace
}  // namespace korvi::llm
