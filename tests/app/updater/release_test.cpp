/*
 * Checks how versions are ordered and how a release description becomes an offer. read_release
 * gets the JSON text, the running version and a platform key, and has three outcomes to tell
 * apart: an error, success with nothing newer, and success with a release. The version rules
 * tested first decide between the last two.
 */
#include "app/updater/release.hpp"

#include <gtest/gtest.h>

namespace korvi::app::updater {
namespace {

TEST(Release, OnlyStrictlyNewerVersions) {
  struct Case {
    const char* candidate;
    const char* current;
    bool newer;
  };
  // Parts are compared as numbers from left to right: 0.10.0 beats 0.9.0 because 10 > 9, though as
  // text "10" would sort before "9", and 0.2.99 loses to 0.3.5 at the second part already. A
  // leading "v" does not count.
  for (const Case& c : std::vector<Case>{{"0.3.6", "0.3.5", true},
                                         {"0.4.0", "0.3.5", true},
                                         {"1.0.0", "0.9.9", true},
                                         {"v0.3.6", "0.3.5", true},
                                         {"0.3.5", "0.3.5", false},
                                         {"0.3.4", "0.3.5", false},
                                         {"0.2.99", "0.3.5", false},
                                         {"0.10.0", "0.9.0", true},
                                         // Pre-releases: older than their release.
                                         {"0.3.6-beta.1", "0.3.5", true},
                                         {"v0.3.6-rc.1", "0.3.5", true},
                                         {"0.3.5-beta.1", "0.3.5", false},
                                         {"0.3.6", "0.3.6-beta.1", true},
                                         {"0.3.6-beta.2", "0.3.6-beta.1", true},
                                         {"0.3.6-beta.1", "0.3.6-beta.1", false},
                                         {"0.3.6-alpha", "0.3.6-beta", false},
                                         // Build metadata: no newer version.
                                         {"0.3.5+build.7", "0.3.5", false},
                                         {"0.3.6+build.7", "0.3.5", true}}) {
    auto r = is_newer_version(c.candidate, c.current);
    ASSERT_TRUE(r.ok()) << c.candidate;
    EXPECT_EQ(r.value(), c.newer) << c.candidate << " vs " << c.current;
  }
  // A version without three parts, or one that is just a word, must be an error and not a plain
  // "not newer".
  EXPECT_FALSE(is_newer_version("0.4", "0.3.5").ok());
  EXPECT_FALSE(is_newer_version("latest", "0.3.5").ok());
}

TEST(Release, ReadsTheDescription) {
  const char* newer = R"({"version":"0.4.0","notes":"Faster","pub_date":"2026-12-01T00:00:00Z",
    "platforms":{"linux-x86_64":{"url":"https://127.0.0.1:1/korvi","signature":"c2ln"}}})";
  auto r = read_release(newer, "0.3.5", "linux-x86_64");
  ASSERT_TRUE(r.ok()) << r.error();
  ASSERT_TRUE(r.value().has_value());
  EXPECT_EQ(r.value()->version, "0.4.0");
  EXPECT_EQ(r.value()->notes, "Faster");
  EXPECT_EQ(r.value()->url, "https://127.0.0.1:1/korvi");
  // Handed on exactly as it stands in the JSON; reading a description does not verify it.
  EXPECT_EQ(r.value()->signature, "c2ln");

  // This description has no notes and no pub_date, so both must be optional.
  auto beta = read_release(R"({"version":"0.3.6-beta.1","platforms":{"linux-x86_64":
    {"url":"https://127.0.0.1:1/korvi","signature":"c2ln"}}})",
                           "0.3.5", "linux-x86_64");
  ASSERT_TRUE(beta.ok()) << beta.error();
  ASSERT_TRUE(beta.value().has_value());
  EXPECT_EQ(beta.value()->version, "0.3.6-beta.1");

  // No platforms are listed, yet this must succeed with nothing to offer. The version therefore
  // has to be compared before a download is looked for.
  auto same = read_release(R"({"version":"0.3.5"})", "0.3.5", "linux-x86_64");
  ASSERT_TRUE(same.ok());
  EXPECT_FALSE(same.value().has_value());

  struct Bad {
    std::string json;
    const char* error;
  };
  // The cases with platforms use the newer 0.4.0, as an older version would end the reading before
  // the download is examined. The oversized text is one byte above the limit and all spaces, so it
  // is no JSON either; expecting "too large" means that the size is checked before parsing.
  for (
      const Bad& b : std::vector<Bad>{
          {"not json", "not valid JSON"},
          {R"({"notes":"x"})", "no version"},
          {R"({"version":"0.4.0","platforms":{}})", "no download for linux-x86_64"},
          {R"({"version":"0.4.0","platforms":{"linux-x86_64":{"url":"http://127.0.0.1/k","signature":"s"}}})",
           "not an https address"},
          {std::string(kMaxReleaseBytes + 1, ' '), "too large"}}) {
    auto bad = read_release(b.json, "0.3.5", "linux-x86_64");
    // Prints at most 40 characters, or the oversized case would flood the test log.
    ASSERT_FALSE(bad.ok()) << b.json.substr(0, 40);
    EXPECT_NE(bad.error().find(b.error), std::string::npos) << bad.error();
  }
}

}  // namespace
}  // namespace korvi::app::updater
