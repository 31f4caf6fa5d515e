/*
 * Pins the values of the generated application context: identity, window, updater, icon and page
 * security headers. The tests read one shared context and compare it with literals, so a
 * deliberate change to the configuration has to be made here too. Where a value depends on build
 * options, the expected value is worked out from the same settings functions. The last two tests
 * cover the origin and version parsers on their own.
 */
#include "config/app_config.hpp"

#include <gtest/gtest.h>

#include "config/build_settings.hpp"
#include "config/content_policy.hpp"

namespace korvi::config {
namespace {

// Built on first use and shared by the tests, which can only read it. It is generated without any
// embedded files, so the checks here rest on values that need none.
const AppContext& context() {
  static const AppContext ctx = [] {
    auto r = generate_app_context(embedded::EmbeddedFiles{nullptr, 0});
    EXPECT_TRUE(r.ok());
    return r.value();
  }();
  return ctx;
}

TEST(AppConfig, IdentityAndPackage) {
  const AppConfig& c = context().config;
  EXPECT_EQ(c.product_name, "Korvi");
  EXPECT_EQ(c.version, "0.3.5");
  EXPECT_EQ(c.identifier, "com.korvi.app");
  const PackageInfo& p = context().package;
  EXPECT_EQ(p.name, "Korvi");
  EXPECT_EQ(p.version, (SemanticVersion{0, 3, 5}));
  EXPECT_EQ(p.description, "Open source book formatting & publishing tool");
  EXPECT_EQ(p.package_name, "korvi");
  EXPECT_FALSE(p.authors.empty());
}

TEST(AppConfig, TheOneMainWindow) {
  const AppConfig& c = context().config;
  ASSERT_EQ(c.windows.size(), 1u);
  // The label is the lookup key; an unknown one gives null, as the last check of this test shows.
  // The assertion on w must stop the test before the pointer is used.
  const WindowConfig* w = find_window(c, "main");
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->url, "index.html");
  EXPECT_EQ(w->title, "Korvi");
  EXPECT_EQ(std::make_pair(w->width, w->height), std::make_pair(1280, 800));
  EXPECT_EQ(std::make_pair(w->min_width, w->min_height), std::make_pair(900, 600));
  EXPECT_FALSE(w->devtools);
  EXPECT_FALSE(w->zoom_hotkeys_enabled);
  EXPECT_TRUE(w->resizable && w->maximizable && w->minimizable && w->closable && w->decorations);
  EXPECT_FALSE(w->fullscreen || w->maximized || w->incognito || w->javascript_disabled);
  EXPECT_EQ(find_window(c, "other"), nullptr);
}

TEST(AppConfig, UpdaterBundleAndIcon) {
  const AppConfig& c = context().config;
  // The update service and its key are build options, empty by default.
  if (update_service_base().empty()) {
    EXPECT_TRUE(c.updater.endpoints.empty());
  } else {
    ASSERT_EQ(c.updater.endpoints.size(), 1u);
    const std::string& e = c.updater.endpoints[0];
    // rfind with start 0 can match only at the very beginning, so this is a "starts with" test.
    EXPECT_EQ(e.rfind("https://", 0), 0u);
    // The double braces are expected literally: the placeholders are still unfilled in the
    // configuration.
    EXPECT_TRUE(e.ends_with("/api/update/{{target}}/{{arch}}/{{current_version}}")) << e;
    EXPECT_EQ(c.updater.pubkey.size(), 152u);
  }
  EXPECT_EQ(c.updater.pubkey, update_public_key());
  // This has to be an ASSERT, because at("updater") below would throw if the entry were missing.
  ASSERT_NE(c.plugins.find("updater"), c.plugins.end());
  EXPECT_EQ(c.plugins.size(), 1u);
  EXPECT_EQ(*c.plugins.at("updater").find_string("pubkey"), c.updater.pubkey);
  EXPECT_EQ(c.bundle_icons, (std::vector<std::string>{
                                "icons/icon.icns", "icons/icon.ico", "icons/icon.png",
                                "icons/32x32.png", "icons/128x128.png", "icons/128x128@2x.png"}));
  // 32 x 32 pixels of 4 bytes each make 4096.
  EXPECT_EQ(context().window_icon.rgba.size(), 4096u);
  EXPECT_EQ(context().window_icon.rgba[3], 0) << "the corner is transparent";
  // The alpha byte of the pixel in row 16, column 16: (16 * 32 + 16) * 4 + 3 = 2115. Index 3 above
  // is the alpha byte of the first pixel.
  EXPECT_EQ(context().window_icon.rgba[(16 * 32 + 16) * 4 + 3], 0xff);
  EXPECT_EQ(context().permissions.allowed.size(), 112u);
}

TEST(AppConfig, PageSecurityHeaders) {
  const SecurityConfig& s = context().config.security;
  EXPECT_EQ(s.extra_headers.at("X-Content-Type-Options"), "nosniff");
  const std::string& csp = s.content_security_policy;
  // Each piece is searched from the start, so the order of directives does not matter. The
  // semicolon after script-src 'self' makes sure that no further source follows it; the pieces
  // without one leave the rest of their list open.
  for (const char* directive :
       {"default-src 'none'", "script-src 'self';", "style-src 'self' 'unsafe-inline'",
        "img-src 'self' data:", "font-src 'self'", "frame-src 'none'", "object-src 'none'",
        "frame-ancestors 'none'"}) {
    EXPECT_NE(csp.find(directive), std::string::npos) << directive;
  }
  EXPECT_EQ(csp.find("unsafe-eval"), std::string::npos);
  // Connections go to the page's own origin and to the support service of
  // this build, when it has one, and nowhere else.
  std::string support = origin_of(support_base_url());
  std::string connect =
      support.empty() ? "connect-src 'self';" : "connect-src 'self' " + support + ";";
  EXPECT_NE(csp.find(connect), std::string::npos) << csp;
}

// The origin keeps scheme, host and port and is cut at the first slash, question mark or hash
// after the host. Text without a scheme or without a host gives an empty string, which the policy
// test above takes to mean "no service".
TEST(BuildSettings, OriginOfAnAddress) {
  EXPECT_EQ(origin_of("https://help.example.org/api"), "https://help.example.org");
  EXPECT_EQ(origin_of("https://127.0.0.1:8443/api"), "https://127.0.0.1:8443");
  EXPECT_EQ(origin_of("https://h.example?x#y"), "https://h.example");
  EXPECT_EQ(origin_of(""), "");
  EXPECT_EQ(origin_of("https://"), "");
  EXPECT_EQ(origin_of("no-scheme/api"), "");
}

// Exactly three numbers are accepted: fewer, more, an empty part, a sign, a letter or a leading
// zero as in "01" fails. The version in a failing case is a filler and is not compared.
TEST(SemanticVersion, ParsesOnlyPlainTriples) {
  struct Case {
    const char* text;
    bool ok;
    SemanticVersion v;
  };
  for (const auto& c : {Case{"0.3.5", true, {0, 3, 5}}, Case{"10.20.30", true, {10, 20, 30}},
                        Case{"1.2", false, {}}, Case{"1.2.3.4", false, {}},
                        Case{"01.2.3", false, {}}, Case{"1.x.3", false, {}}, Case{"", false, {}},
                        Case{"1..3", false, {}}, Case{"-1.2.3", false, {}}}) {
    auto r = parse_semantic_version(c.text);
    ASSERT_EQ(r.ok(), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(r.value(), c.v) << c.text;
    }
  }
}

}  // namespace
}  // namespace korvi::config
