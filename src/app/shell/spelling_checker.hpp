#pragma once
// The words of a text that the open book's dictionary does not know. The web
// view marks only what the author types; the page asks here for the words of
// a section, note or snippet as it is opened, and the answer comes from the
// same system dictionary that the web view checks with.
#include <enchant.h>
#include <webkit2/webkit2.h>

#include <string>
#include <string_view>
#include <vector>

#include "base/result.hpp"

namespace korvi::app {

class SpellingChecker {
 public:
  SpellingChecker() = default;
  SpellingChecker(const SpellingChecker&) = delete;
  SpellingChecker& operator=(const SpellingChecker&) = delete;
  ~SpellingChecker();

  // Checks with dictionary `name` ("en_US") from now on. The dictionary is
  // loaded at the first check, so naming it costs nothing.
  void use(const std::string& name);

  // The words that the dictionary does not know, each once, in the order of
  // their first appearance. Without a dictionary every word passes.
  std::vector<std::string> misspelt(const std::vector<std::string>& words);

 private:
  EnchantDict* dictionary();

  EnchantBroker* broker_ = nullptr;
  EnchantDict* dict_ = nullptr;
  std::string name_;
  bool loaded_ = false;
};

// The page's request: a JSON array of words. At most `kMaxSpellingWords`
// words are read, each a string of at most `kMaxSpellingWordBytes` bytes
// (longer ones are no words an author looks up and are left out).
inline constexpr std::size_t kMaxSpellingWords = 20000;
inline constexpr std::size_t kMaxSpellingWordBytes = 128;
Result<std::vector<std::string>> spelling_request_words(std::string_view json_text);

// Answers the page's request `message` with the JSON text of the words of
// it that `checker`'s dictionary does not know, or with the request's error.
void answer_spelling_message(SpellingChecker& checker, JSCValue* message,
                             WebKitScriptMessageReply* reply);

}  // namespace korvi::app
