#pragma once
// The counts the editor shows for the section being edited. Reads no file and
// never fails: any JSON value is accepted, and what is no document counts 0.
#include <string>

#include "base/json_value.hpp"
#include "model/store_answers.hpp"

namespace korvi::project {

// The node's text: text nodes joined as they are, one space after every
// paragraph, heading and block quote, nothing for other nodes.
std::string document_plain_text(const json::Value& node);

// Words (pieces between Unicode white space), characters (code points of the
// plain text) and paragraphs (the "paragraph" nodes directly under the root).
WordStats get_word_count(const json::Value& content);

}  // namespace korvi::project
