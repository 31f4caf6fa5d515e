#pragma once
// Joins PDF files that cairo's PDF surface wrote, one after the other, into
// one file: a long book is drawn in several parts at once, and the parts'
// pages become one document in their order. Only the plain structure that
// cairo writes is taken (a classic cross-reference table, a catalog that
// holds only its pages, a page tree root with no inherited attributes);
// anything else is refused, and the caller draws the book in one part.
#include <string>
#include <string_view>
#include <vector>

#include "base/result.hpp"

namespace korvi::exporter {

struct JoinedPdf {
  std::string bytes;
  std::size_t pages = 0;  // as the parts' page trees count them
};

// The joined file. Each part's objects are renumbered after the parts
// before it; the first part's document information is kept.
Result<JoinedPdf> join_pdf_parts(const std::vector<std::string_view>& parts);

}  // namespace korvi::exporter
