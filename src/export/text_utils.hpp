#pragma once
// Small text helpers of the export.
#include <cstddef>
#include <string>
#include <string_view>

namespace korvi::exporter {

// `text` without the characters XML 1.0 forbids (C0 controls other than tab,
// line feed and carriage return, U+FFFE, U+FFFF); ill-formed UTF-8 reads as
// U+FFFD, so the result is always well-formed.
std::string xml_safe_text(std::string_view text);

}  // namespace korvi::exporter
