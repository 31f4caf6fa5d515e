/*
 * Turns the project store's answer records into JSON text. Each record type has one constant table
 * that pairs its members with their JSON keys. The write_json overloads pass that table to the
 * shared record writer, and store_answer_records describes the same tables, so a key changed in
 * one place changes both the text and its description. The functions with names ending in _to_json
 * only forward to the compact writers.
 */
#include "model/store_answers.hpp"

#include "base/json_write.hpp"
#include "model/record_table.hpp"

namespace korvi {

using Form = json::Writer::Form;

using model::answer;
using model::Use;

namespace {

// A new member of the struct needs an entry here as well: the table lists members one by one, and
// one left out has no key to be written under.
const auto kProjectListEntry = model::make_table<ProjectListEntry>(
    Use::Answer, answer<&ProjectListEntry::path>("path"), answer<&ProjectListEntry::title>("title"),
    answer<&ProjectListEntry::author>("author"), answer<&ProjectListEntry::word_count>("wordCount"),
    answer<&ProjectListEntry::chapter_count>("chapterCount"),
    answer<&ProjectListEntry::modified>("modified"),
    answer<&ProjectListEntry::has_cover>("hasCover"));

const auto kWordStats = model::make_table<WordStats>(
    Use::Answer, answer<&WordStats::words>("words"), answer<&WordStats::characters>("characters"),
    answer<&WordStats::paragraphs>("paragraphs"));

const auto kCoverImage =
    model::make_table<CoverImage>(Use::Answer, answer<&CoverImage::data_url>("dataUrl"));

}  // namespace

void write_json(json::Writer& w, const ProjectListEntry& e) {
  model::write_record(w, kProjectListEntry, e);
}
void write_json(json::Writer& w, const WordStats& s) { model::write_record(w, kWordStats, s); }
void write_json(json::Writer& w, const CoverImage& c) { model::write_record(w, kCoverImage, c); }

// Another answer record of the store has to be added to this list by hand, beside its table and
// its write_json.
std::vector<model::RecordDescription> model::store_answer_records() {
  return {kProjectListEntry.describe(), kWordStats.describe(), kCoverImage.describe()};
}

std::string to_compact_json(const ProjectListEntry& e) {
  return json::write_record(e, Form::Compact);
}
std::string to_compact_json(const std::vector<ProjectListEntry>& list) {
  return json::write_list(list, Form::Compact);
}
std::string to_compact_json(const WordStats& s) { return json::write_record(s, Form::Compact); }
std::string to_compact_json(const CoverImage& c) { return json::write_record(c, Form::Compact); }
// The argument's type picks the vector overload of to_compact_json, which writes a list instead of
// a single record.
std::string project_list_to_json(const std::vector<ProjectListEntry>& list) {
  return to_compact_json(list);
}
std::string word_stats_to_json(const WordStats& s) { return to_compact_json(s); }
std::string cover_image_to_json(const CoverImage& c) { return to_compact_json(c); }

}  // namespace korvi
