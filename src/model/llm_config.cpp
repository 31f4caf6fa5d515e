#include "model/llm_config.hpp"

#include "base/json_read.hpp"
#include "base/json_write.hpp"

namespace korvi {

using json::FieldRule;
using json::field;
using Form = json::Writer::Form;

namespace {

const json::RecordSpec<LlmConfig, 5> kLlmConfig{
    "LlmConfig",
    {{
        field<&LlmConfig::provider>("provider", FieldRule::Required),
        field<&LlmConfig::api_key>("apiKey", FieldRule::Required),
        field<&LlmConfig::model>("model", FieldRule::Required),
        field<&LlmConfig::base_url>("baseUrl", FieldRule::Defaulted),
        field<&LlmConfig::max_tokens>("maxTokens", FieldRule::Defaulted),
    }}};

}  // namespace

LlmConfig default_llm_config() { return LlmConfig{LlmProvider::OpenAi, "", "gpt-4o-mini", "", 2048}; }

Result<LlmConfig> llm_config_from_json(std::string_view text) { return json::record_from_text(text, kLlmConfig); }
Result<LlmConfig> llm_config_from_value(const json::Value& value) {
  return json::record_from_value(value, kLlmConfig);
}

void write_json(json::Writer& w, const LlmConfig& c) {
  w.begin_object();
  w.field_string("provider", to_string(c.provider));
  w.field_string("apiKey", c.api_key);
  w.field_string("model", c.model);
  w.field_string("baseUrl", c.base_url);
  w.field_u64("maxTokens", c.max_tokens);
  json::end_pretty_object(w);
}

std::string to_pretty_json(const LlmConfig& c) { return json::write_record(c, Form::Pretty); }
std::string to_compact_json(const LlmConfig& c) { return json::write_record(c, Form::Compact); }
std::string llm_config_to_pretty_json(const LlmConfig& c) { return to_pretty_json(c); }
std::string llm_config_to_json(const LlmConfig& c) { return to_compact_json(c); }

}  // namespace korvi
