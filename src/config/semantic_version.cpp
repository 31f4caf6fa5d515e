/*
 * Parses version text into its parts and orders two parsed versions. Parsing peels the text from
 * the right: build metadata, then the pre-release, then the three numbers, and a malformed piece
 * fails the whole text. The comparison relies on the form the parser enforces, above all on
 * numeric identifiers without leading zeros.
 */
#include "config/semantic_version.hpp"

#include <algorithm>
#include <charconv>

namespace korvi::config {
namespace {

bool is_digits(std::string_view s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool is_identifier(std::string_view s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '-';
  });
}

// A lone "0" is fine; "01" is not.
bool has_leading_zero(std::string_view digits) { return digits.size() > 1 && digits[0] == '0'; }

// The pieces of `text` between dots, empty ones kept (so that they are refused).
std::vector<std::string_view> split_dots(std::string_view text) {
  std::vector<std::string_view> parts;
  for (;;) {
    const std::size_t dot = text.find('.');
    // Without a further dot the position is npos and substr takes all that is left, so empty text
    // yields one empty piece.
    parts.push_back(text.substr(0, dot));
    if (dot == std::string_view::npos) return parts;
    text.remove_prefix(dot + 1);
  }
}

// Numeric identifiers have no leading zeros, so the longer is the larger, and
// digits of equal length compare as text; no number is too large to compare.
std::strong_ordering compare_identifiers(std::string_view a, std::string_view b) {
  const bool a_number = is_digits(a);
  const bool b_number = is_digits(b);
  if (a_number && b_number) {
    // "9" against "10" is decided by length, 1 before 2; plain text order would put "10" first.
    if (a.size() != b.size()) return a.size() <=> b.size();
    return a.compare(b) <=> 0;
  }
  if (a_number != b_number)
    return a_number ? std::strong_ordering::less : std::strong_ordering::greater;
  return a.compare(b) <=> 0;
}

}  // namespace

Result<SemanticVersion> parse_semantic_version(std::string_view text) {
  const auto invalid = [&] { return fail("invalid version: " + std::string(text)); };
  SemanticVersion v;
  std::string_view rest = text;
  // The build part must go first because it may contain "-": in "1.0.0+a-b" the dash would
  // otherwise start a pre-release.
  if (const std::size_t plus = rest.find('+'); plus != std::string_view::npos) {
    const std::string_view build = rest.substr(plus + 1);
    for (std::string_view id : split_dots(build)) {
      if (!is_identifier(id)) return invalid();
    }
    v.build = std::string(build);
    rest = rest.substr(0, plus);
  }
  // Only the first dash separates; later ones belong to identifiers, so "1.0.0-beta-2" has the
  // single identifier "beta-2".
  if (const std::size_t dash = rest.find('-'); dash != std::string_view::npos) {
    for (std::string_view id : split_dots(rest.substr(dash + 1))) {
      if (!is_identifier(id) || (is_digits(id) && has_leading_zero(id))) return invalid();
      v.pre_release.emplace_back(id);
    }
    rest = rest.substr(0, dash);
  }
  const std::vector<std::string_view> numbers = split_dots(rest);
  if (numbers.size() != 3) return invalid();
  std::uint64_t* fields[] = {&v.major, &v.minor, &v.patch};
  for (std::size_t i = 0; i < 3; ++i) {
    const std::string_view digits = numbers[i];
    if (!is_digits(digits) || has_leading_zero(digits)) return invalid();
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), *fields[i]);
    // Digits alone can still exceed 64 bits, which from_chars reports as an error. Pre-release
    // numbers stay text and have no such limit.
    if (ec != std::errc{} || end != digits.data() + digits.size()) return invalid();
  }
  return v;
}

// Can answer equal for versions that operator== tells apart, since that one compares the build
// text as well.
std::strong_ordering compare_precedence(const SemanticVersion& a, const SemanticVersion& b) {
  if (auto c = a.major <=> b.major; c != 0) return c;
  if (auto c = a.minor <=> b.minor; c != 0) return c;
  if (auto c = a.patch <=> b.patch; c != 0) return c;
  // A release comes after every pre-release of it.
  const bool a_release = a.pre_release.empty();
  const bool b_release = b.pre_release.empty();
  // false orders before true, so the side that is a release is the greater; two releases come out
  // equal here.
  if (a_release || b_release) return a_release <=> b_release;
  const std::size_t common = std::min(a.pre_release.size(), b.pre_release.size());
  for (std::size_t i = 0; i < common; ++i) {
    if (auto c = compare_identifiers(a.pre_release[i], b.pre_release[i]); c != 0) return c;
  }
  // All shared identifiers are equal, so "alpha" comes before "alpha.1".
  return a.pre_release.size() <=> b.pre_release.size();
}

}  // namespace korvi::config
