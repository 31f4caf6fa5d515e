/*
 * Finds the words that an Enchant dictionary does not know and sends them back to the web page. A
 * message's text goes through spelling_request_words, which checks the JSON and drops unusable
 * words, then through misspelt, and returns as a JSON array in a string. Choosing a dictionary
 * only records its name; the next lookup loads it, and later lookups share it until the name
 * changes.
 */
#include "app/shell/spelling_checker.hpp"

#include <unordered_set>

#include "base/json_text.hpp"
#include "base/json_value.hpp"

namespace korvi::app {

// A dictionary belongs to the broker that handed it out, so it is freed first, while the broker
// still exists.
SpellingChecker::~SpellingChecker() {
  if (dict_) enchant_broker_free_dict(broker_, dict_);
  if (broker_) enchant_broker_free(broker_);
}

void SpellingChecker::use(const std::string& name) {
  if (name == name_) return;
  if (dict_) enchant_broker_free_dict(broker_, dict_);
  dict_ = nullptr;
  // Makes the next check load the newly named dictionary; the broker is kept and used again.
  loaded_ = false;
  name_ = name;
}

EnchantDict* SpellingChecker::dictionary() {
  if (loaded_) return dict_;
  // Set before the attempt, so that a name without a dictionary is tried once and not at every
  // check. Passing the same name to use again does not retry it.
  loaded_ = true;
  if (name_.empty()) return nullptr;
  if (!broker_) broker_ = enchant_broker_init();
  if (broker_) dict_ = enchant_broker_request_dict(broker_, name_.c_str());
  return dict_;
}

std::vector<std::string> SpellingChecker::misspelt(const std::vector<std::string>& words) {
  std::vector<std::string> out;
  EnchantDict* dict = dictionary();
  if (!dict) return out;
  // The views point into `words`, which stays unchanged during the loop. For "teh", "cat", "teh"
  // the dictionary is asked twice, and "teh" is reported at most once.
  std::unordered_set<std::string_view> seen;
  for (const auto& word : words) {
    if (word.empty() || !seen.insert(word).second) continue;
    // 0: known; a negative answer is the checker's own failure, no misspelling.
    if (enchant_dict_check(dict, word.data(), static_cast<ssize_t>(word.size())) > 0) {
      out.push_back(word);
    }
  }
  return out;
}

Result<std::vector<std::string>> spelling_request_words(std::string_view json_text) {
  auto parsed = json::parse_json(json_text);
  if (!parsed.ok()) return fail("Unreadable spelling request: " + parsed.error());
  const json::Value& value = parsed.value();
  if (!value.is_array()) return fail("A spelling request is a list of words");
  const auto& items = value.as_array();
  if (items.size() > kMaxSpellingWords) {
    return fail("A spelling request holds at most " + std::to_string(kMaxSpellingWords) + " words");
  }
  std::vector<std::string> words;
  words.reserve(items.size());
  for (const auto& item : items) {
    if (!item.is_string()) return fail("A spelling request is a list of words");
    const std::string& word = item.as_string();
    if (!word.empty() && word.size() <= kMaxSpellingWordBytes) words.push_back(word);
  }
  return words;
}

void answer_spelling_message(SpellingChecker& checker, JSCValue* message,
                             WebKitScriptMessageReply* reply) {
  gchar* raw = jsc_value_is_string(message) ? jsc_value_to_string(message) : nullptr;
  auto words = spelling_request_words(raw ? raw : "");
  g_free(raw);
  if (!words.ok()) {
    webkit_script_message_reply_return_error_message(reply, words.error().c_str());
    return;
  }
  json::Array misspelt;
  // The returned list lives until the loop ends, so its strings can be moved out instead of
  // copied.
  for (auto& word : checker.misspelt(words.value())) misspelt.emplace_back(std::move(word));
  std::string text = json::json_to_compact_string(json::Value(std::move(misspelt)));
  JSCValue* value = jsc_value_new_string(jsc_value_get_context(message), text.c_str());
  webkit_script_message_reply_return_value(reply, value);
  g_object_unref(value);
}

}  // namespace korvi::app
