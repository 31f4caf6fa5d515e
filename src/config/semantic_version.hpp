#pragma once
// Semantic versions (semver.org, 2.0.0): the program's own version and the
// versions the update service offers, with their order of precedence.
#include <compare>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.hpp"

namespace korvi::config {

struct SemanticVersion {
  std::uint64_t major = 0;
  std::uint64_t minor = 0;
  std::uint64_t patch = 0;
  // The dot-separated identifiers after "-" ("beta", "1" of "0.3.6-beta.1");
  // empty for a release.
  std::vector<std::string> pre_release = {};
  // What follows "+"; it plays no part in the order.
  std::string build = {};
  friend bool operator==(const SemanticVersion&, const SemanticVersion&) = default;
};

// "MAJOR.MINOR.PATCH[-PRE.RELEASE][+BUILD]": decimal numbers without leading
// zeros; identifiers of ASCII letters, digits and "-", none empty, a numeric
// pre-release identifier without leading zeros.
Result<SemanticVersion> parse_semantic_version(std::string_view text);

// The order of precedence: the three numbers, then a pre-release before its
// release, pre-release identifiers compared one by one (numeric ones as
// numbers and before alphanumeric ones, those in ASCII order, a shorter list
// first when all before are equal). Build metadata is ignored.
std::strong_ordering compare_precedence(const SemanticVersion& a, const SemanticVersion& b);

}  // namespace korvi::config
