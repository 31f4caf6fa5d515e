/*
 * Reads and writes the LLM settings and writes the separate record that the page gets. LlmConfig
 * goes both ways through kLlmConfig, while LlmConfigForPage is an answer and has no reader.
 * Neither table masks or seals anything: `api_key` is written just as the struct holds it, so the
 * caller must have put the right form of the key there first.
 */
#include "model/llm_config.hpp"

#include "base/json_read.hpp"
#include "base/json_write.hpp"
#include "model/record_table.hpp"

namespace korvi {

using json::FieldRule;
using model::answer;
using model::member;
using model::Use;
using model::Written;
using Form = json::Writer::Form;

namespace {

// `api_key_unreadable` has no entry, which is what keeps it out of the file. `apiKey` must be
// present even when there is no key, while `baseUrl` and `maxTokens` may be missing.
const auto kLlmConfig = model::make_table<LlmConfig>(
    Use::ReadAndWritten, member<&LlmConfig::provider>("provider", FieldRule::Required),
    member<&LlmConfig::api_key>("apiKey", FieldRule::Required),
    member<&LlmConfig::model>("model", FieldRule::Required),
    member<&LlmConfig::base_url>("baseUrl", FieldRule::Defaulted),
    member<&LlmConfig::max_tokens>("maxTokens", FieldRule::Defaulted));

// The flag is an optional so that its key can vanish: none leaves `apiKeyUnreadable` out, whereas
// a stored false would still be written.
const auto kLlmConfigForPage = model::make_table<LlmConfigForPage>(
    Use::Answer, answer<&LlmConfigForPage::provider>("provider"),
    answer<&LlmConfigForPage::api_key>("apiKey"), answer<&LlmConfigForPage::model>("model"),
    answer<&LlmConfigForPage::base_url>("baseUrl"),
    answer<&LlmConfigForPage::max_tokens>("maxTokens"),
    answer<&LlmConfigForPage::api_key_unreadable>("apiKeyUnreadable", Written::LeftOutWhenNone));

}  // namespace

std::vector<model::RecordDescription> model::llm_config_records() {
  return {kLlmConfig.describe(), kLlmConfigForPage.describe()};
}

LlmConfig default_llm_config() {
  // The values go by member order, so a member inserted in the middle of LlmConfig would shift
  // them; the last member is not listed and stays false. A plain LlmConfig{} is not the same, as
  // its model is empty.
  return LlmConfig{LlmProvider::OpenAi, "", "gpt-4o-mini", "", 2048};
}

Result<LlmConfig> llm_config_from_json(std::string_view text) {
  return model::record_from_text(text, kLlmConfig);
}
Result<LlmConfig> llm_config_from_value(const json::Value& value) {
  return model::record_from_value(value, kLlmConfig);
}

void write_json(json::Writer& w, const LlmConfig& c) { model::write_record(w, kLlmConfig, c); }

void write_json(json::Writer& w, const LlmConfigForPage& a) {
  model::write_record(w, kLlmConfigForPage, a);
}
std::string to_compact_json(const LlmConfigForPage& a) {
  return json::write_record(a, Form::Compact);
}

std::string to_pretty_json(const LlmConfig& c) { return json::write_record(c, Form::Pretty); }
std::string to_compact_json(const LlmConfig& c) { return json::write_record(c, Form::Compact); }
std::string llm_config_to_pretty_json(const LlmConfig& c) { return to_pretty_json(c); }
std::string llm_config_to_json(const LlmConfig& c) { return to_compact_json(c); }

}  // namespace korvi
