/*
 * Checks which dictionary names a language tag leads to, in order: the region asked for, the
 * language's usual region, then the bare language. "pt_br" gives pt_BR, pt_PT, pt; malformed tags,
 * including path-like ones, give none.
 */
#include "app/shell/spell_check.hpp"

#include <gtest/gtest.h>

namespace korvi::app {
namespace {

using Names = std::vector<std::string>;

TEST(SpellCheck, DictionaryNamesForABookLanguage) {
  const std::pair<const char*, Names> cases[] = {
      {"en", {"en_US", "en"}},
      {"en-GB", {"en_GB", "en_US", "en"}},
      {"de", {"de_DE", "de"}},
      {"pt_br", {"pt_BR", "pt_PT", "pt"}},
      {"nb-NO", {"nb_NO", "nb"}},
      {"FR-ca", {"fr_CA", "fr_FR", "fr"}},
      {"", {}},
      {"x", {}},
      {"english", {}},
      {"en/../../etc", {}},
  };
  for (const auto& [language, expected] : cases) {
    EXPECT_EQ(dictionary_candidates(language), expected) << language;
  }
}

}  // namespace
}  // namespace korvi::app
