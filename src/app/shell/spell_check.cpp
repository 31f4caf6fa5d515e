#include "app/shell/spell_check.hpp"

#include <cctype>

#include "base/ascii_case.hpp"

namespace korvi::app {

namespace {

constexpr const char* kFallbackDictionary = "en_US";

// The usual country of a language whose tag names none, where it differs
// from the language code written in capitals.
const char* usual_region(const std::string& lang) {
  struct Pair {
    const char* lang;
    const char* region;
  };
  static constexpr Pair kPairs[] = {{"en", "US"}, {"da", "DK"}, {"sv", "SE"}, {"cs", "CZ"},
                                    {"el", "GR"}, {"uk", "UA"}, {"he", "IL"}, {"ar", "SA"},
                                    {"nb", "NO"}, {"nn", "NO"}, {"ca", "ES"}, {"gl", "ES"},
                                    {"eu", "ES"}, {"sl", "SI"}, {"et", "EE"}};
  for (const auto& p : kPairs) {
    if (lang == p.lang) return p.region;
  }
  return nullptr;
}

bool set_languages(WebKitWebContext* context, const std::vector<std::string>& names) {
  std::vector<const char*> list;
  for (const auto& n : names) list.push_back(n.c_str());
  list.push_back(nullptr);
  webkit_web_context_set_spell_checking_languages(context, list.data());
  // The checker keeps only the languages it has a dictionary for.
  const gchar* const* kept = webkit_web_context_get_spell_checking_languages(context);
  return kept != nullptr && kept[0] != nullptr;
}

}  // namespace

std::vector<std::string> dictionary_candidates(const std::string& language) {
  std::string region;
  std::size_t i = 0;
  while (i < language.size() && std::isalpha(static_cast<unsigned char>(language[i]))) ++i;
  const std::string lang = ascii_lower(std::string_view(language).substr(0, i));
  if (lang.size() < 2 || lang.size() > 3) return {};
  if (i < language.size()) {
    if (language[i] != '-' && language[i] != '_') return {};
    for (++i; i < language.size() && std::isalnum(static_cast<unsigned char>(language[i])); ++i) {
      region += static_cast<char>(std::toupper(static_cast<unsigned char>(language[i])));
    }
    // Anything after the region (a script, a path) makes it no tag we know.
    if (i < language.size() && language[i] != '-' && language[i] != '_') return {};
  }
  std::vector<std::string> out;
  if (region.size() == 2) out.push_back(lang + "_" + region);
  if (const char* usual = usual_region(lang); usual != nullptr && region != usual) {
    out.push_back(lang + "_" + usual);
  }
  std::string upper;
  for (char c : lang) upper += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (usual_region(lang) == nullptr) out.push_back(lang + "_" + upper);
  out.push_back(lang);
  return out;
}

std::string set_spell_checking_language(WebKitWebContext* context, const std::string& language) {
  if (!webkit_web_context_get_spell_checking_enabled(context)) {
    webkit_web_context_set_spell_checking_enabled(context, TRUE);
  }
  // The first installed dictionary of the candidates wins, one at a time:
  // with several, a word would pass when any of them knows it.
  for (const auto& name : dictionary_candidates(language)) {
    if (set_languages(context, {name})) return name;
  }
  return set_languages(context, {kFallbackDictionary}) ? kFallbackDictionary : "";
}

}  // namespace korvi::app
