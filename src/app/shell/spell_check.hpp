#pragma once
// Spell checking of what the author types (manuscript, notes, snippets), by
// the web view's own checker with the system's Hunspell dictionaries.
#include <webkit2/webkit2.h>

#include <string>
#include <vector>

namespace korvi::app {

// The dictionary names to try for a book language ("en-GB", "de", "pt_BR"),
// most specific first; empty for a text that is no language tag.
std::vector<std::string> dictionary_candidates(const std::string& language);

// Checks in the book's language when a dictionary for it is installed,
// otherwise in American English (the dictionary that is always installed).
// The first call turns checking on: only the editor screen, which names its
// book's language when it opens, has text to check, and start-up need not
// wait while a dictionary loads. Answers the dictionary's name, empty when
// none is installed.
std::string set_spell_checking_language(WebKitWebContext* context, const std::string& language);

}  // namespace korvi::app
