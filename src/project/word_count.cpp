/*
 * Flattens a document tree into one string and counts over it. Words and characters come from that
 * string, so the spaces added after blocks count as characters. Paragraphs are counted from the
 * root's direct children instead.
 */
#include "project/word_count.hpp"

#include "base/unicode/unicode.hpp"
#include "model/document.hpp"

namespace korvi::project {
namespace {

void append_plain_text(const json::Value& node, std::string& out) {
  if (!node.is_object()) return;
  if (const std::string* text = document::node_text(node)) out += *text;
  if (const json::Array* content = document::node_content(node)) {
    for (const json::Value& child : *content) {
      append_plain_text(child, out);
      // The parent adds the space, so the node first passed in gets none after itself. Paragraphs
      // "ab" and "cd" give "ab cd ": 2 words, 6 characters.
      if (document::is_spaced_block(child)) out += ' ';
    }
  }
}

// 0x09 to 0x0D are tab, line feed, vertical tab, form feed and carriage return.
bool is_ascii_space(unsigned char b) { return b == ' ' || (b >= 0x09 && b <= 0x0D); }

}  // namespace

std::string document_plain_text(const json::Value& node) {
  std::string out;
  append_plain_text(node, out);
  return out;
}

WordStats get_word_count(const json::Value& content) {
  const std::string text = document_plain_text(content);
  std::uint64_t words = 0;
  std::uint64_t characters = 0;
  bool in_word = false;
  std::size_t pos = 0;
  while (pos < text.size()) {
    const auto byte = static_cast<unsigned char>(text[pos]);
    bool space = false;
    if (byte < 0x80) {
      space = is_ascii_space(byte);
      ++pos;
    } else {
      char32_t cp = 0;
      // Moves pos past the whole sequence, so a character of several bytes counts once.
      unicode::next_code_point(text, pos, cp);
      space = unicode::is_whitespace(cp);
    }
    ++characters;
    if (space) {
      in_word = false;
    } else if (!in_word) {
      // A word is counted at its first character, so runs of white space add nothing and a last
      // word needs no space behind it.
      in_word = true;
      ++words;
    }
  }

  std::uint64_t paragraphs = 0;
  if (const json::Array* blocks = document::node_content(content)) {
    for (const json::Value& block : *blocks) {
      if (document::node_type(block) == "paragraph") ++paragraphs;
    }
  }
  WordStats stats;
  stats.words = words;
  stats.characters = characters;
  stats.paragraphs = paragraphs;
  return stats;
}

}  // namespace korvi::project
