/*
 * Writes the answers of the export as JSON. The traffic is one way: the tables name keys but carry
 * no field rules, since nothing here reads these records back. A record's table feeds both its
 * write_json overload and its description, so renaming a key there changes both together. The
 * functions named for their answer pass through to_compact_json, which uses json::write_record for
 * a single record and json::write_list for a list.
 */
#include "model/export_answers.hpp"

#include "base/json_write.hpp"
#include "model/record_table.hpp"

namespace korvi {

using Form = json::Writer::Form;

using model::answer;
using model::Use;

namespace {

// The strings are the keys the page sees and are independent of the member names: `code_point`
// goes out as `codePoint`. No field is marked as left out, so an empty `section`, which stands for
// the title page, is still written.
const auto kMissingCharacter = model::make_table<MissingCharacter>(
    Use::Answer, answer<&MissingCharacter::character>("character"),
    answer<&MissingCharacter::code_point>("codePoint"),
    answer<&MissingCharacter::section>("section"));

// `missingCharacters` is a list of records, and its elements have the shape given by
// kMissingCharacter; changing that table changes this answer too.
const auto kExportResult = model::make_table<ExportResult>(
    Use::Answer, answer<&ExportResult::path>("path"), answer<&ExportResult::format>("format"),
    answer<&ExportResult::size_bytes>("sizeBytes"),
    answer<&ExportResult::chapter_count>("chapterCount"),
    answer<&ExportResult::missing_characters>("missingCharacters"));

const auto kExportFormat = model::make_table<ExportFormat>(
    Use::Answer, answer<&ExportFormat::id>("id"), answer<&ExportFormat::name>("name"),
    answer<&ExportFormat::description>("description"),
    answer<&ExportFormat::extension>("extension"), answer<&ExportFormat::available>("available"));

// Trim sizes and export themes share this shape, so a key added for one list shows up in the
// other.
const auto kOptionEntry = model::make_table<OptionEntry>(
    Use::Answer, answer<&OptionEntry::id>("id"), answer<&OptionEntry::label>("label"));

}  // namespace

void write_json(json::Writer& w, const MissingCharacter& c) {
  model::write_record(w, kMissingCharacter, c);
}
void write_json(json::Writer& w, const ExportResult& r) {
  model::write_record(w, kExportResult, r);
}
void write_json(json::Writer& w, const ExportFormat& f) {
  model::write_record(w, kExportFormat, f);
}
void write_json(json::Writer& w, const OptionEntry& o) { model::write_record(w, kOptionEntry, o); }

// The list is kept by hand: a table added above but not here could be written, yet its record
// would be missing from the descriptions.
std::vector<model::RecordDescription> model::export_answer_records() {
  return {kMissingCharacter.describe(), kExportResult.describe(), kExportFormat.describe(),
          kOptionEntry.describe()};
}

std::string to_compact_json(const ExportResult& r) { return json::write_record(r, Form::Compact); }
std::string to_compact_json(const ExportFormat& f) { return json::write_record(f, Form::Compact); }
std::string to_compact_json(const std::vector<ExportFormat>& list) {
  return json::write_list(list, Form::Compact);
}
std::string to_compact_json(const OptionEntry& o) { return json::write_record(o, Form::Compact); }
std::string to_compact_json(const std::vector<OptionEntry>& list) {
  return json::write_list(list, Form::Compact);
}
std::string export_result_to_json(const ExportResult& r) { return to_compact_json(r); }
std::string export_formats_to_json(const std::vector<ExportFormat>& list) {
  return to_compact_json(list);
}
std::string option_entries_to_json(const std::vector<OptionEntry>& list) {
  return to_compact_json(list);
}

}  // namespace korvi
