#pragma once
// Every record and enumeration that crosses to the page, as the records'
// own tables describe them. The command table's description (korvi-invoke
// --describe) carries it to the page's contract test, and the page's record
// types (web/src/commands/contract.ts, korvi-invoke --page-contract) are
// generated from it.
#include <string>
#include <string_view>
#include <vector>

#include "base/json_value.hpp"

namespace korvi::model {

struct FieldDescription {
  std::string_view key;
  std::string type;  // "string", "boolean", "u32", "i32", "u64", "f64", "any", "list<T>", or a name
  bool required;     // reading fails without it (answers: always written)
  bool nullable;     // may hold none: null on reading, null when written
  bool left_out_when_none;  // none is written by leaving the key out
};

enum class RecordUse { ReadAndWritten, Answer, Argument };

struct RecordDescription {
  std::string_view name;
  RecordUse use;
  std::vector<FieldDescription> fields;
};

struct EnumDescription {
  std::string_view name;
  std::vector<std::string_view> values;
};

// In the order the page's types list them.
std::vector<RecordDescription> record_catalogue();
std::vector<EnumDescription> enum_catalogue();

// The same as generic JSON: {"enums":[{name, values}], "records":[{name,
// use, fields:[{key, type, required, nullable, leftOutWhenNone}]}]}.
json::Value catalogue_value();

// Each record file's part of the catalogue.
std::vector<RecordDescription> manifest_records();
std::vector<RecordDescription> note_records();
std::vector<RecordDescription> snippet_records();
std::vector<RecordDescription> metadata_args_records();
std::vector<RecordDescription> store_answer_records();
std::vector<RecordDescription> export_answer_records();
std::vector<RecordDescription> llm_config_records();
std::vector<RecordDescription> ai_results_records();
std::vector<RecordDescription> ai_answer_records();

}  // namespace korvi::model
