/*
 * Checks how a dialog's options are read from a plugin call's JSON and how a filter's extensions
 * turn into file patterns. Parsing cases go through read(), which unwraps the options member and
 * hands back the Result, so a refusal is tested as directly as a success.
 */
#include "app/plugins/dialog_options.hpp"

#include <gtest/gtest.h>

#include "base/json_text.hpp"

namespace korvi::app {
namespace {

// The options as the plugin reads them from its arguments: absent ones are
// the defaults, as null.
Result<DialogOptions> read(const char* text) {
  json::Value args = json::parse_json(text).value();
  const json::Value* options = args.find("options");
  return dialog_options_from_value(options ? *options : json::Value());
}

TEST(DialogOptions, ReadsTheCoverPickerOptions) {
  auto o = read(R"({"options":{"title":"Select Cover Image","multiple":false,
      "filters":[{"name":"Images","extensions":["png","jpg","jpeg","webp"]}]}})");
  ASSERT_TRUE(o.ok()) << o.error();
  EXPECT_EQ(o.value().title, "Select Cover Image");
  EXPECT_FALSE(o.value().multiple);
  EXPECT_FALSE(o.value().directory);
  ASSERT_EQ(o.value().filters.size(), 1u);
  EXPECT_EQ(o.value().filters[0].name, "Images");
  // An extension gives two patterns, lower case then upper, in the order listed: four extensions
  // become eight patterns.
  EXPECT_EQ(filter_patterns(o.value().filters[0]),
            (std::vector<std::string>{"*.png", "*.PNG", "*.jpg", "*.JPG", "*.jpeg", "*.JPEG",
                                      "*.webp", "*.WEBP"}));
  EXPECT_TRUE(read("{}").ok());
  EXPECT_TRUE(read(R"({"options":null})").ok());
}

TEST(DialogOptions, RefusesMistypedOptions) {
  // One fault per text, from the outside in: options itself, its members, a filter without
  // extensions, an extension that is a number.
  for (const char* bad :
       {R"({"options":"x"})", R"({"options":{"title":3}})", R"({"options":{"multiple":"yes"}})",
        R"({"options":{"filters":{}}})", R"({"options":{"filters":[{"name":"a"}]}})",
        R"({"options":{"filters":[{"name":"a","extensions":[1]}]}})"}) {
    EXPECT_FALSE(read(bad).ok()) << bad;
  }
}

TEST(DialogOptions, StarMatchesEverything) {
  // The star stays bare and single, neither "*.*" nor doubled for case.
  EXPECT_EQ(filter_patterns(DialogFilter{"All", {"*"}}), std::vector<std::string>{"*"});
}

}  // namespace
}  // namespace korvi::app
