// The manuscript digest and the story-bible text, rebuilt from the files on
// every call.
#include "llm/digest.hpp"

#include <filesystem>

#include "base/files.hpp"
#include "base/invisible_chars.hpp"
#include "base/json_text.hpp"
#include "base/text_concat.hpp"
#include "base/unicode/unicode.hpp"
#include "model/document.hpp"
#include "notes/notes_folder.hpp"
#include "project/manifest_access.hpp"
#include "project/name_checks.hpp"
#include "project/section_folders.hpp"

namespace korvi::llm {

namespace {

constexpr std::string_view kSectionSeparator = "\n\n---\n\n";

// Both callers test for empty text first, so the 0 set here never decides whether a space is
// added.
char32_t first_char(std::string_view text) {
  std::size_t pos = 0;
  char32_t cp = 0;
  unicode::next_code_point(text, pos, cp);
  return cp;
}

char32_t last_char(std::string_view text) {
  std::size_t start = text.size();
  // UTF-8 continuation bytes have 10 as their top two bits. Stepping back over them stops at the
  // lead byte: for a text ending in an em dash (E2 80 94) that is E2, three bytes from the end.
  while (start > 0) {
    --start;
    if ((static_cast<unsigned char>(text[start]) & 0xC0) != 0x80) break;
  }
  return first_char(text.substr(start));
}

// No space after an opening quote, bracket or dash, nor before closing
// punctuation: "(", "“" and "—" bind to what follows, "," "." "”" to what
// precedes.
bool binds_to_next(char32_t c) {
  // The straight quote and the dashes stand in both lists, because the character alone does not
  // tell whether it opens or closes.
  return unicode::is_whitespace(c) || c == U'"' || c == U'(' || c == U'-' || c == 0x2013 ||
         c == 0x2014 || c == 0x201C;
}
bool binds_to_previous(char32_t c) {
  return unicode::is_whitespace(c) || c == U'!' || c == U'"' || c == U')' || c == U',' ||
         c == U'-' || c == U'.' || c == U':' || c == U';' || c == U'?' || c == 0x2013 ||
         c == 0x2014 || c == 0x201D;
}

// Works depth first: the node's own text, then its children. Each child is flattened into a buffer
// of its own, so that the characters on both sides of the joint are known before it is appended.
// "Hello" and "world" become "Hello world", while "Hello" and "," stay together.
void append_plain_text(const json::Value& node, std::string& out) {
  if (const std::string* text = document::node_text(node)) out += strip_invisible_chars(*text);
  const json::Array* content = document::node_content(node);
  if (!content) return;
  std::string child_text;
  for (const json::Value& child : *content) {
    child_text.clear();
    append_plain_text(child, child_text);
    // A block gets no space before it but always one after it, so the paragraphs "One." and "Two."
    // give "One. Two. " with a trailing space. Text after a block sees that space as the last
    // character and adds no second one.
    const bool block = document::is_spaced_block(child);
    if (!out.empty() && !child_text.empty() && !block && !binds_to_next(last_char(out)) &&
        !binds_to_previous(first_char(child_text))) {
      out += ' ';
    }
    out += child_text;
    if (block) out += ' ';
  }
}

}  // namespace

// Adding 3 before the division rounds up: 0 bytes give 0, 1 to 4 bytes give 1, 5 bytes give 2.
std::uint64_t token_estimate(std::string_view text) { return (text.size() + 3) / 4; }

std::string chapter_plain_text(const json::Value& node) {
  std::string out;
  append_plain_text(node, out);
  return out;
}

// Only a failure of open_project fails the whole call. A section that is refused, unreadable or
// not JSON adds nothing to the chapters, the text or the totals.
Result<ManuscriptDigest> load_manuscript_digest(std::string_view project_path) {
  const auto manifest = TRY(project::open_project(project_path));
  const std::filesystem::path project(project_path);
  ManuscriptDigest digest;
  for (const SpineEntry& entry : manifest.spine) {
    // The manifest is a file anyone can edit: a name that would lead out of
    // the section folder is skipped like a missing section, so nothing from
    // elsewhere on the disk ends up in a prompt sent to the LLM service.
    if (!project::check_section_file_name(entry.file).ok()) continue;
    const auto file =
        project::section_file_path(project, project::section_folder_of(entry.type), entry.file);
    auto text = read_text_file(file);
    if (!text.ok()) continue;
    auto document = json::parse_json(*text);
    if (!document.ok()) continue;
    ChapterDigest chapter;
    chapter.file = entry.file;
    chapter.title = entry.title;
    chapter.entry_type = std::string(to_string(entry.type));
    chapter.text = chapter_plain_text(*document);
    chapter.word_count = unicode::count_words(chapter.text);
    chapter.token_estimate = token_estimate(chapter.text);
    // Testing the text rather than the loop position keeps skipped sections from leaving a stray
    // separator. After the first section the text is never empty, since even an untitled, blank
    // one writes "# ".
    if (!digest.full_text.empty()) digest.full_text += kSectionSeparator;
    digest.full_text += "# ";
    digest.full_text += entry.title;
    digest.full_text += "\n\n";
    digest.full_text += chapter.text;
    digest.total_words += chapter.word_count;
    // The move must come last, because the lines above still read the chapter's text and counts.
    digest.chapters.push_back(std::move(chapter));
  }
  // Counted over the joined text, so headings and separators are included and the total can exceed
  // the sum of the chapters. Two sections with 1-byte titles and 8-byte texts make 13 + 7 + 13 =
  // 33 bytes, 9 tokens, against 2 + 2.
  digest.total_tokens = token_estimate(digest.full_text);
  // No model is known here; estimate_ai_cost compares the total with a model's budget and sets the
  // flag in its own answer.
  digest.needs_digest = false;
  return digest;
}

Result<std::string> story_bible_from_notes(std::string_view project_path) {
  // Sorted by file name, so the same notes always give the same prompt.
  const auto files =
      TRY(notes::list_note_files_by_name(project_path).context("Failed to read notes directory"));

  std::string out;
  for (const auto& file : files) {
    const auto note = notes::read_note_json(file);
    // A note that yields no JSON is passed over, and the others still make up the text.
    if (!note) continue;
    const std::string* title = note->find_string("title");
    const std::string* category = note->find_string("category");
    out +=
        concat("\n## ", title ? *title : "Untitled", " (", category ? *category : "custom", ")\n");
    if (const json::Array* fields = note->find_array("fields")) {
      for (const json::Value& field : *fields) {
        const std::string* value = field.find_string("value");
        // Fields without a value are left out, but a value without a key is kept, as "- : value".
        if (!value || value->empty()) continue;
        const std::string* key = field.find_string("key");
        out += concat("- ", key ? *key : "", ": ", *value, "\n");
      }
    }
    if (const json::Value* content = note->find("content")) {
      const std::string body = chapter_plain_text(*content);
      // Trimming drops the space chapter_plain_text leaves after the last block, and a body of
      // nothing but white space adds no line.
      const std::string_view trimmed = unicode::trim_whitespace(body);
      if (!trimmed.empty()) out += concat(trimmed, "\n");
    }
  }
  return out;
}

Result<ManuscriptDigest> ai_manuscript_stats(std::string_view project_path) {
  ManuscriptDigest digest = TRY(load_manuscript_digest(project_path));
  // Cleared only after the totals were taken from it. The chapters keep their own texts.
  digest.full_text.clear();
  return digest;
}

}  // namespace korvi::llm
