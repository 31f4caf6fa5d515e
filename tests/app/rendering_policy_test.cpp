#include "app/shell/rendering_policy.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <string>

#include "support/temp_home.hpp"

namespace korvi::app {
namespace {

TEST(RenderingPolicy, ReadsTheSoftwareWishAndTheRenderNode) {
  testing::TempDir dri;
  std::ofstream(dri.path() / "card0").put('\n');
  // A folder holding only a display card has nothing to draw with.
  EXPECT_FALSE(read_rendering_machine(nullptr, dri.path().string()).render_node_present);
  std::ofstream(dri.path() / "renderD128").put('\n');
  EXPECT_TRUE(read_rendering_machine(nullptr, dri.path().string()).render_node_present);
  EXPECT_FALSE(
      read_rendering_machine(nullptr, (dri.path() / "missing").string()).render_node_present);

  const std::pair<const char*, bool> wishes[] = {
      {nullptr, false}, {"", false}, {"0", false}, {"1", true}, {"true", true}};
  for (const auto& [value, asked] : wishes) {
    EXPECT_EQ(read_rendering_machine(value, dri.path().string()).software_gl_asked, asked)
        << (value ? value : "(unset)");
  }
}

TEST(RenderingPolicy, DrawsWithTheGpuOnlyWhereThereIsOne) {
  struct Case {
    bool software_gl_asked;
    bool render_node_present;
    bool without_gpu;
  };
  const Case cases[] = {
      {false, true, false},  // a desktop with a graphics card keeps WebKit's default
      {false, false, true},  // no render node: a virtual machine, a remote screen
      {true, true, true},    // software OpenGL asked for, whatever the card
      {true, false, true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(draw_without_gpu({c.software_gl_asked, c.render_node_present}), c.without_gpu)
        << c.software_gl_asked << c.render_node_present;
  }
}

TEST(RenderingPolicy, PaintsOnTheProcessorOnlyWithoutAGpu) {
  // The switch goes to the web processes through the environment.
  constexpr const char* kSwitch = "WEBKIT_SKIA_ENABLE_CPU_RENDERING";
  g_unsetenv(kSwitch);
  prepare_rendering({.software_gl_asked = false, .render_node_present = true});
  EXPECT_EQ(g_getenv(kSwitch), nullptr) << "a graphics card keeps WebKit's own painting";
  prepare_rendering({.software_gl_asked = false, .render_node_present = false});
  ASSERT_NE(g_getenv(kSwitch), nullptr);
  EXPECT_STREQ(g_getenv(kSwitch), "1");
  g_unsetenv(kSwitch);
  prepare_rendering({.software_gl_asked = true, .render_node_present = true});
  EXPECT_STREQ(g_getenv(kSwitch), "1");
  // What the user set stands.
  g_setenv(kSwitch, "0", TRUE);
  prepare_rendering({.software_gl_asked = false, .render_node_present = false});
  EXPECT_STREQ(g_getenv(kSwitch), "0");
  g_unsetenv(kSwitch);
}

TEST(RenderingPolicy, WithoutAGpuScrollsInThePageAndCompositesOnlyWhatChanged) {
  EXPECT_TRUE(feature_choices({.software_gl_asked = false, .render_node_present = true}).empty())
      << "a graphics card keeps WebKit's own choices";
  std::map<std::string, bool> chosen;
  for (const FeatureChoice& choice :
       feature_choices({.software_gl_asked = true, .render_node_present = false})) {
    chosen[choice.identifier] = choice.enabled;
  }
  const std::map<std::string, bool> expected = {
      {"AsyncOverflowScrolling", false},
      {"UseDamagingInformationForCompositing", true},
  };
  EXPECT_EQ(chosen, expected);

  // A feature this WebKit no longer knows would be dropped without a word.
  WebKitFeatureList* features = webkit_settings_get_all_features();
  for (const auto& [identifier, enabled] : expected) {
    bool known = false;
    for (gsize i = 0; i < webkit_feature_list_get_length(features); ++i) {
      known = known ||
              identifier == webkit_feature_get_identifier(webkit_feature_list_get(features, i));
    }
    EXPECT_TRUE(known) << identifier;
  }
  webkit_feature_list_unref(features);
}

}  // namespace
}  // namespace korvi::app
