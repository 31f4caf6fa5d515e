/*
 * Gathers the descriptions of records and enumerations and turns them into one generic JSON value.
 * Record descriptions come from one function per record file, whereas the enumerations are listed
 * here by hand, so a new one must be added to enum_catalogue to appear. Both lists keep their
 * order on the way into the JSON arrays.
 */
#include "model/record_catalogue.hpp"

#include "model/llm_config.hpp"
#include "model/manifest.hpp"
#include "model/note.hpp"
#include "model/snippet.hpp"

namespace korvi::model {

namespace {

// E{} serves to select the overloads of enum_values and enum_name by type.
template <class E>
EnumDescription describe_enum() {
  const auto values = enum_values(E{});
  return EnumDescription{enum_name(E{}), {values.begin(), values.end()}};
}

std::string_view use_text(RecordUse use) {
  switch (use) {
    case RecordUse::Answer:
      return "answer";
    case RecordUse::Argument:
      return "argument";
    case RecordUse::ReadAndWritten:
      break;
  }
  // ReadAndWritten leaves the switch by break and ends here, which gives the function a return on
  // every path without a default label.
  return "read-and-written";
}

}  // namespace

std::vector<EnumDescription> enum_catalogue() {
  return {describe_enum<SpineEntryType>(), describe_enum<NoteCategory>(),
          describe_enum<SnippetCategory>(), describe_enum<LlmProvider>()};
}

std::vector<RecordDescription> record_catalogue() {
  std::vector<RecordDescription> all;
  for (auto part : {manifest_records, store_answer_records, metadata_args_records, note_records,
                    snippet_records, export_answer_records, llm_config_records, ai_results_records,
                    ai_answer_records}) {
    // The loop keeps the temporary list from part() alive until it ends, so its records can be
    // moved out instead of copied.
    for (auto& record : part()) all.push_back(std::move(record));
  }
  return all;
}

json::Value catalogue_value() {
  json::Value out = json::Value::object();
  json::Array enums;
  for (const auto& e : enum_catalogue()) {
    json::Value item;
    item["name"] = e.name;
    json::Array values;
    for (auto v : e.values) values.emplace_back(v);
    item["values"] = std::move(values);
    enums.push_back(std::move(item));
  }
  json::Array records;
  for (const auto& r : record_catalogue()) {
    json::Value item;
    item["name"] = r.name;
    item["use"] = use_text(r.use);
    json::Array fields;
    for (const auto& f : r.fields) {
      json::Value field;
      field["key"] = f.key;
      field["type"] = f.type;
      field["required"] = f.required;
      field["nullable"] = f.nullable;
      field["leftOutWhenNone"] = f.left_out_when_none;
      fields.push_back(std::move(field));
    }
    // The array has to be complete by now, as later additions to the moved-from local would not
    // reach the item.
    item["fields"] = std::move(fields);
    records.push_back(std::move(item));
  }
  out["enums"] = std::move(enums);
  out["records"] = std::move(records);
  return out;
}

}  // namespace korvi::model
