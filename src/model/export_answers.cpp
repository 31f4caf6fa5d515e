#include "model/export_answers.hpp"

#include "base/json_write.hpp"

namespace korvi {

using Form = json::Writer::Form;

void write_json(json::Writer& w, const ExportResult& r) {
  w.begin_object();
  w.field_string("path", r.path);
  w.field_string("format", r.format);
  w.field_u64("sizeBytes", r.size_bytes);
  w.field_u64("chapterCount", r.chapter_count);
  w.end_object();
}

void write_json(json::Writer& w, const ExportFormat& f) {
  w.begin_object();
  w.field_string("id", f.id);
  w.field_string("name", f.name);
  w.field_string("description", f.description);
  w.field_string("extension", f.extension);
  w.field_bool("available", f.available);
  w.end_object();
}

void write_json(json::Writer& w, const OptionEntry& o) {
  w.begin_object();
  w.field_string("id", o.id);
  w.field_string("label", o.label);
  w.end_object();
}

std::string to_compact_json(const ExportResult& r) { return json::write_record(r, Form::Compact); }
std::string to_compact_json(const ExportFormat& f) { return json::write_record(f, Form::Compact); }
std::string to_compact_json(const std::vector<ExportFormat>& list) { return json::write_list(list, Form::Compact); }
std::string to_compact_json(const OptionEntry& o) { return json::write_record(o, Form::Compact); }
std::string to_compact_json(const std::vector<OptionEntry>& list) { return json::write_list(list, Form::Compact); }
std::string export_result_to_json(const ExportResult& r) { return to_compact_json(r); }
std::string export_formats_to_json(const std::vector<ExportFormat>& list) { return to_compact_json(list); }
std::string option_entries_to_json(const std::vector<OptionEntry>& list) { return to_compact_json(list); }

}  // namespace korvi
