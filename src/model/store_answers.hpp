#pragma once
// Answer records of the project store, written once in compact form.
#include <cstdint>
#include <string>
#include <vector>

#include "model/type_names.hpp"

namespace korvi {

namespace json {
class Writer;
}

// One project of the library list.
struct ProjectListEntry {
  std::string path;
  std::string title;
  std::string author;               // the author's name
  std::uint64_t word_count = 0;     // `wordCount`
  std::uint64_t chapter_count = 0;  // `chapterCount`
  std::string modified;
  bool has_cover = false;  // `hasCover`
};

// The counts of one document.
struct WordStats {
  std::uint64_t words = 0;
  std::uint64_t characters = 0;
  std::uint64_t paragraphs = 0;
};

// The cover picture as "data:{mime};base64,{bytes}".
struct CoverImage {
  std::string data_url;  // `dataUrl`
};

std::string project_list_to_json(const std::vector<ProjectListEntry>& projects);
std::string word_stats_to_json(const WordStats& stats);
std::string cover_image_to_json(const CoverImage& cover);

std::string to_compact_json(const ProjectListEntry& entry);
std::string to_compact_json(const std::vector<ProjectListEntry>& projects);
std::string to_compact_json(const WordStats& stats);
std::string to_compact_json(const CoverImage& cover);

void write_json(json::Writer& w, const ProjectListEntry& entry);
void write_json(json::Writer& w, const WordStats& stats);
void write_json(json::Writer& w, const CoverImage& cover);

// The names the page knows these records by.
template <>
inline constexpr std::string_view model::record_name<ProjectListEntry> = "ProjectListEntry";
template <>
inline constexpr std::string_view model::record_name<WordStats> = "WordStats";
template <>
inline constexpr std::string_view model::record_name<CoverImage> = "CoverImage";

}  // namespace korvi
