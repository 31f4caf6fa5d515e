// Semantic versions with pre-release and build parts, and their precedence.
#include "config/semantic_version.hpp"

#include <gtest/gtest.h>

namespace korvi::config {
namespace {

// The pre-release part is split at its dots into identifiers, while the build part stays one text.
// Only the first hyphen separates: "1.0.0-rc-2" has the single identifier "rc-2", whereas
// "1.0.0-0.3.7" has three.
TEST(SemanticVersion, ReadsPreReleaseAndBuildParts) {
  struct Case {
    const char* text;
    SemanticVersion v;
  };
  for (const Case& c : {
           Case{"0.3.6-beta.1", {0, 3, 6, {"beta", "1"}, ""}},
           Case{"1.0.0-rc-2", {1, 0, 0, {"rc-2"}, ""}},
           Case{"1.0.0-0.3.7", {1, 0, 0, {"0", "3", "7"}, ""}},
           Case{"1.0.0+20261217", {1, 0, 0, {}, "20261217"}},
           Case{"1.0.0-alpha+exp.sha.5114f85", {1, 0, 0, {"alpha"}, "exp.sha.5114f85"}},
           Case{"1.0.0+001", {1, 0, 0, {}, "001"}},  // leading zeros are fine in build metadata
       }) {
    auto r = parse_semantic_version(c.text);
    ASSERT_TRUE(r.ok()) << c.text << ": " << r.error();
    EXPECT_EQ(r.value(), c.v) << c.text;
  }
  // These fail for an empty identifier, a leading zero in a numeric one, a character outside ASCII
  // letters, digits and hyphen, an empty build part, an incomplete triple, or a major number too
  // large for 64 bits.
  for (const char* bad :
       {"1.0.0-", "1.0.0-beta.", "1.0.0-.1", "1.0.0-01", "1.0.0-be_ta", "1.0.0+", "1.0.0+a..b",
        "1.0.0-beta+", "1.0-beta", "1.0.0-béta", "99999999999999999999.0.0"}) {
    auto r = parse_semantic_version(bad);
    ASSERT_FALSE(r.ok()) << bad;
    EXPECT_EQ(r.error(), "invalid version: " + std::string(bad));
  }
}

// Numeric identifiers compare by value, so 2 comes before 11, and rank below those with letters.
// When all shared identifiers are equal, the longer list wins, as with alpha and alpha.1. A
// release ranks above its own pre-releases.
TEST(SemanticVersion, PrecedenceFollowsTheSemverRules) {
  // Each version takes precedence over the one before it (semver.org's own
  // example, with numbers beyond 64 bits and a release around it).
  const char* ascending[] = {"0.9.9",
                             "1.0.0-0",
                             "1.0.0-2",
                             "1.0.0-11",
                             "1.0.0-99999999999999999999",
                             "1.0.0-alpha",
                             "1.0.0-alpha.1",
                             "1.0.0-alpha.beta",
                             "1.0.0-beta",
                             "1.0.0-beta.2",
                             "1.0.0-beta.11",
                             "1.0.0-rc.1",
                             "1.0.0",
                             "1.0.1-alpha",
                             "1.0.1",
                             "1.10.0"};
  // The 16 versions give 15 neighbouring pairs, each compared in both directions so that a
  // one-sided comparison is noticed.
  for (std::size_t i = 0; i + 1 < std::size(ascending); ++i) {
    auto lower = parse_semantic_version(ascending[i]);
    auto higher = parse_semantic_version(ascending[i + 1]);
    // Both must have parsed before value() is used below. The 20-digit pre-release number has to
    // parse here, although the same digits are refused as a major number.
    ASSERT_TRUE(lower.ok() && higher.ok()) << ascending[i] << " / " << ascending[i + 1];
    EXPECT_EQ(compare_precedence(lower.value(), higher.value()), std::strong_ordering::less)
        << ascending[i] << " < " << ascending[i + 1];
    EXPECT_EQ(compare_precedence(higher.value(), lower.value()), std::strong_ordering::greater)
        << ascending[i + 1] << " > " << ascending[i];
  }
  // Build metadata plays no part.
  EXPECT_EQ(compare_precedence(parse_semantic_version("1.0.0+a").value(),
                               parse_semantic_version("1.0.0+b").value()),
            std::strong_ordering::equal);
  // A build part is also ignored when it follows a pre-release.
  EXPECT_EQ(compare_precedence(parse_semantic_version("1.0.0-rc.1+a").value(),
                               parse_semantic_version("1.0.0-rc.1").value()),
            std::strong_ordering::equal);
}

}  // namespace
}  // namespace korvi::config
