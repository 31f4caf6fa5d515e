#include "model/store_answers.hpp"

#include "base/json_write.hpp"

namespace korvi {

using Form = json::Writer::Form;

void write_json(json::Writer& w, const ProjectListEntry& e) {
  w.begin_object();
  w.field_string("path", e.path);
  w.field_string("title", e.title);
  w.field_string("author", e.author);
  w.field_u64("wordCount", e.word_count);
  w.field_u64("chapterCount", e.chapter_count);
  w.field_string("modified", e.modified);
  w.field_bool("hasCover", e.has_cover);
  w.end_object();
}

void write_json(json::Writer& w, const WordStats& s) {
  w.begin_object();
  w.field_u64("words", s.words);
  w.field_u64("characters", s.characters);
  w.field_u64("paragraphs", s.paragraphs);
  w.end_object();
}

void write_json(json::Writer& w, const CoverImage& c) {
  w.begin_object();
  w.field_string("dataUrl", c.data_url);
  w.end_object();
}

std::string to_compact_json(const ProjectListEntry& e) { return json::write_record(e, Form::Compact); }
std::string to_compact_json(const std::vector<ProjectListEntry>& list) { return json::write_list(list, Form::Compact); }
std::string to_compact_json(const WordStats& s) { return json::write_record(s, Form::Compact); }
std::string to_compact_json(const CoverImage& c) { return json::write_record(c, Form::Compact); }
std::string project_list_to_json(const std::vector<ProjectListEntry>& list) { return to_compact_json(list); }
std::string word_stats_to_json(const WordStats& s) { return to_compact_json(s); }
std::string cover_image_to_json(const CoverImage& c) { return to_compact_json(c); }

}  // namespace korvi
