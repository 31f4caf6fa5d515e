// The description of the records that the page's types are generated from:
// every type it names is known, and the rules that shape the page's types
// (nullable, left out, argument-only) come out of the records' own tables.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "model/record_catalogue.hpp"

namespace korvi::model {
namespace {

// Checks the tables from two sides: that every field's type resolves to a known name, and that
// chosen fields and records carry the exact type, flags and use expected of them. Each test builds
// the catalogue into its own local vector. The look-up by record and key returns a pointer into
// the vector it was given, so that vector must outlive the pointer, and it returns null when the
// record or the key is absent.
const FieldDescription* find_field(const std::vector<RecordDescription>& records,
                                   std::string_view record, std::string_view key) {
  for (const auto& r : records) {
    if (r.name != record) continue;
    for (const auto& f : r.fields) {
      if (f.key == key) return &f;
    }
  }
  return nullptr;
}

TEST(RecordCatalogue, NamesEveryTypeItUsesOnce) {
  const auto records = record_catalogue();
  const auto enums = enum_catalogue();
  // Enums and records share one set, so a name used by both fails as surely as one used twice. The
  // transparent comparator lets contains() take the string_view below without building a string.
  std::set<std::string, std::less<>> names;
  for (const auto& e : enums) EXPECT_TRUE(names.emplace(e.name).second) << e.name;
  for (const auto& r : records) EXPECT_TRUE(names.emplace(r.name).second) << r.name;
  const std::set<std::string, std::less<>> primitives = {"string", "boolean", "u32", "i32",
                                                         "u64",    "f64",     "any"};
  for (const auto& r : records) {
    for (const auto& f : r.fields) {
      std::string_view type = f.type;
      // Peels one list wrapper per turn, so nested lists resolve too: "list<SpineEntry>" has 16
      // characters, and dropping the first 5 and the last leaves the 10 of "SpineEntry".
      while (type.starts_with("list<") && type.ends_with('>'))
        type = type.substr(5, type.size() - 6);
      EXPECT_TRUE(primitives.contains(type) || names.contains(type))
          << r.name << "." << f.key << ": " << f.type;
    }
  }
}

TEST(RecordCatalogue, CarriesTheRulesThatShapeThePageTypes) {
  const auto records = record_catalogue();
  struct Case {
    std::string_view record, key, type;
    bool required, nullable, left_out_when_none;
  };
  // The three flags vary independently: a field may be optional without accepting null
  // (Note.sortOrder), or accept null without being left out when none (Series.number).
  const Case cases[] = {
      {"Series", "number", "u32", false, true, false},
      {"ProjectManifest", "series", "Series", false, true, false},
      {"ProjectManifest", "spine", "list<SpineEntry>", true, false, false},
      {"Note", "sortOrder", "i32", false, false, false},
      {"Note", "content", "any", true, false, false},
      {"SaveNoteArgs", "fields", "list<NoteField>", false, true, false},
      {"AiResults", "blurb", "SavedResult", false, true, true},
      {"AiResults", "themes", "string", false, true, true},
      {"Snippet", "target", "SpineEntryType", false, false, false},
      {"CostEstimate", "estimatedCostUsd", "f64", true, false, false},
      {"TimelineResult", "chapterTitles", "list<string>", true, false, false},
  };
  for (const auto& c : cases) {
    const FieldDescription* f = find_field(records, c.record, c.key);
    // A fatal assertion, because the lines after it dereference the pointer.
    ASSERT_NE(f, nullptr) << c.record << "." << c.key;
    EXPECT_EQ(f->type, c.type) << c.record << "." << c.key;
    EXPECT_EQ(f->required, c.required) << c.record << "." << c.key;
    EXPECT_EQ(f->nullable, c.nullable) << c.record << "." << c.key;
    EXPECT_EQ(f->left_out_when_none, c.left_out_when_none) << c.record << "." << c.key;
  }
  for (const auto& r : records) {
    // The use belongs to the whole record, so it is read from the record and not through the field
    // look-up.
    if (r.name == "SaveNoteArgs" || r.name == "UpdateProjectMetadataArgs") {
      EXPECT_EQ(r.use, RecordUse::Argument);
    }
    if (r.name == "NoteSummary" || r.name == "ExportResult") {
      EXPECT_EQ(r.use, RecordUse::Answer);
    }
    if (r.name == "LlmConfig" || r.name == "AiResults") {
      EXPECT_EQ(r.use, RecordUse::ReadAndWritten);
    }
  }
}

}  // namespace
}  // namespace korvi::model
