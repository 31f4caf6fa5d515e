#pragma once
// The compiled-in Unicode tables, generated into unicode_tables.cpp by
// tools/unicode/generate.mjs. Only unicode.cpp reads them; everyone else uses
// the functions of unicode.hpp.
#include <cstddef>
#include <cstdint>

namespace korvi::unicode::tables {

// An inclusive range of code points that have a property.
struct CodePointRange {
  char32_t first;
  char32_t last;
};

// Ranges sorted by first code point, none overlapping or touching.
struct RangeTable {
  const CodePointRange* ranges;
  std::size_t count;
};

// A run of one-to-one case mappings: first, first + stride, ... up to last
// each map to itself plus delta. The code points that a stride-2 run steps
// over have no mapping in the same table.
struct CaseRun {
  char32_t first;
  char32_t last;
  std::int32_t delta;
  std::uint32_t stride;
};

// Runs sorted by first code point, their spans never overlapping.
struct CaseTable {
  const CaseRun* runs;
  std::size_t count;
};

// A full case mapping that differs from the simple one; unused places of
// `to` hold 0.
struct SpecialCase {
  char32_t from;
  char32_t to[3];
};

// Entries sorted by `from`.
struct SpecialCaseTable {
  const SpecialCase* entries;
  std::size_t count;
};

extern const char* const unicode_version;

extern const RangeTable alphabetic;
extern const RangeTable numeric;
extern const RangeTable white_space;
extern const RangeTable cased;
extern const RangeTable case_ignorable;

extern const CaseTable simple_lowercase;
extern const CaseTable simple_uppercase;

extern const SpecialCaseTable special_lowercase;
extern const SpecialCaseTable special_uppercase;

}  // namespace korvi::unicode::tables
