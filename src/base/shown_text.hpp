#pragma once
// Values echoed in error texts. A message names the value it refuses so that
// the author can tell which one it was, but a 2,000-character title or a
// 50 MB argument shown whole would bury the message (and the page's console)
// under it. A long value is shown by its first characters and an ellipsis.
#include <cstddef>
#include <string>
#include <string_view>

namespace korvi {

// At most this many bytes of a value are echoed; a path, whose end is what
// tells one apart from another, may take more.
inline constexpr std::size_t kShownValueBytes = 80;
inline constexpr std::size_t kShownPathBytes = 300;

// The first at most `bytes` bytes of `text`, cut back to a whole UTF-8
// character.
std::string_view utf8_head(std::string_view text, std::size_t bytes);

// `value` when it is at most `limit` bytes; else its first bytes, cut back to
// a whole UTF-8 character, followed by "…".
std::string shown_value(std::string_view value, std::size_t limit = kShownValueBytes);

// A whole message that may hold values made by others (a reader's detail):
// when it is longer than `limit` bytes, its start and its end with "…" between.
std::string shown_message(std::string_view message, std::size_t limit = 600);

// At most `max_chars` characters (code points) of `text`, followed by "…"
// when cut: how the export names a title or a path in its messages.
std::string short_prefix(std::string_view text, std::size_t max_chars = 60);

}  // namespace korvi
