// Fuzzes the JSON text reader and the record readers built on it. Besides
// never crashing or hanging, whatever is read must be written back into text
// that reads as the same thing.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "base/json_text.hpp"
#include "model/ai_results.hpp"
#include "model/llm_config.hpp"
#include "model/manifest.hpp"
#include "model/note.hpp"
#include "model/snippet.hpp"

namespace {

void check(bool condition) {
  if (!condition) std::abort();
}

template <class Read, class Write>
void check_record_round_trip(std::string_view text, Read read, Write write) {
  auto record = read(text);
  if (!record.ok()) return;
  const std::string written = write(*record);
  auto again = read(written);
  check(again.ok());
  check(write(*again) == written);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);

  auto value = korvi::json::parse_json(text);
  if (value.ok()) {
    const std::string compact = korvi::json::json_to_compact_string(*value);
    auto from_compact = korvi::json::parse_json(compact);
    check(from_compact.ok());
    check(*from_compact == *value);
    const std::string pretty = korvi::json::json_to_pretty_string(*value);
    auto from_pretty = korvi::json::parse_json(pretty);
    check(from_pretty.ok());
    check(korvi::json::json_to_compact_string(*from_pretty) == compact);
  } else {
    check(value.error().find(" at line ") != std::string::npos);
  }

  check_record_round_trip(text, korvi::manifest_from_json, korvi::manifest_to_pretty_json);
  check_record_round_trip(text, korvi::note_from_json, korvi::note_to_pretty_json);
  check_record_round_trip(text, korvi::snippet_from_json, korvi::snippet_to_json);
  check_record_round_trip(text, korvi::llm_config_from_json, korvi::llm_config_to_pretty_json);
  check_record_round_trip(text, korvi::ai_results_from_json, korvi::ai_results_to_pretty_json);

  // The value readers see the same input as a command argument.
  if (value.ok()) {
    (void)korvi::llm_config_from_value(*value);
    (void)korvi::ai_results_from_value(*value);
    (void)korvi::save_note_args_from_value(*value);
    (void)korvi::spine_from_value(*value);
    (void)korvi::snippet_category_from_value(*value);
  }
  return 0;
}
