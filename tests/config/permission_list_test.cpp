/*
 * Checks the built-in permission list and the decision made from it. The first tests pin the shape
 * of the list: how many commands, who may call them and which file scope each one points to. The
 * parameterised test then puts single calls through check_plugin_command, and the last two cover
 * denied entries and the label patterns used for windows. Adding or removing a granted command
 * means changing the counts here.
 */
#include "config/permission_list.hpp"

#include <gtest/gtest.h>

namespace korvi::config {
namespace {

// Built once and read-only. A test that needs a different list builds its own, as the one on
// denied entries does.
const PermissionList& list() {
  static const PermissionList l = build_permission_list();
  return l;
}

TEST(PermissionList, GrantsExactlyTheListedCommandsToEveryWindowOfTheOwnPage) {
  EXPECT_EQ(list().allowed.size(), 112u);
  EXPECT_TRUE(list().denied.empty());
  for (const auto& [name, grants] : list().allowed) {
    ASSERT_EQ(grants.size(), 1u) << name;
    EXPECT_EQ(grants[0].context, CallerContext::Local) << name;
    EXPECT_EQ(grants[0].windows, std::vector<std::string>{"*"}) << name;
    bool is_fs = name.rfind("plugin:fs|", 0) == 0;
    // The scope must be present for file system commands and absent for the others; comparing the
    // two flags checks both directions at once.
    EXPECT_EQ(grants[0].scope.has_value(), is_fs) << name;
  }
  ASSERT_EQ(list().scopes.size(), 11u);
  for (const auto& [n, scope] : list().scopes) {
    EXPECT_EQ(scope.allow, (std::vector<std::string>{"$HOME/**", "$DOCUMENT/**", "$DESKTOP/**"}))
        << n;
    EXPECT_TRUE(scope.deny.empty());
  }
}

TEST(PermissionList, WriteFileOpenAndWriteShareOneScope) {
  // The number is a key into scopes. Comparing the optional directly with it also fails cleanly
  // when no scope is set, with no need to unwrap it first.
  for (const char* name : {"plugin:fs|write_file", "plugin:fs|open", "plugin:fs|write"}) {
    EXPECT_EQ(list().allowed.at(name)[0].scope, 2) << name;
  }
  EXPECT_EQ(list().allowed.at("plugin:fs|read_file")[0].scope, 1);
  EXPECT_EQ(list().allowed.at("plugin:fs|stat")[0].scope, 11);
}

// One call and its expected outcome. scopes is the number of file scopes handed back, and is
// compared only when the call is allowed.
struct CheckCase {
  const char* name;
  const char* label;
  CallerContext context;
  bool allowed;
  std::size_t scopes;
};

class PluginCheck : public ::testing::TestWithParam<CheckCase> {};

TEST_P(PluginCheck, AllowsOrRefusesWithTheFixedText) {
  const CheckCase& c = GetParam();
  auto r = check_plugin_command(list(), c.name, c.label, c.context);
  ASSERT_EQ(r.ok(), c.allowed) << c.name;
  if (r.ok()) {
    EXPECT_EQ(r.value().scopes.size(), c.scopes);
  } else {
    // The refusal text is the same whether the command is not listed or the caller is remote, and
    // it names the command but not the reason.
    EXPECT_EQ(r.error(), std::string("Command ") + c.name + " not allowed by ACL");
  }
}

// The one allowed file system case expects 1 scope, from its single grant; the other allowed
// commands carry none and expect 0. A "plugin:fs|" name alone is not enough, as
// read_text_file_lines shows.
INSTANTIATE_TEST_SUITE_P(
    Cases, PluginCheck,
    ::testing::Values(
        // What the page uses.
        CheckCase{"plugin:dialog|open", "main", CallerContext::Local, true, 0},
        CheckCase{"plugin:event|listen", "main", CallerContext::Local, true, 0},
        CheckCase{"plugin:event|unlisten", "main", CallerContext::Local, true, 0},
        CheckCase{"plugin:updater|check", "main", CallerContext::Local, true, 0},
        CheckCase{"plugin:updater|download_and_install", "main", CallerContext::Local, true, 0},
        CheckCase{"plugin:process|restart", "main", CallerContext::Local, true, 0},
        CheckCase{"plugin:fs|write_file", "main", CallerContext::Local, true, 1},
        // Every label matches "*", also one made later.
        CheckCase{"plugin:window|title", "settings-2", CallerContext::Local, true, 0},
        // Outside the default sets.
        CheckCase{"plugin:window|close", "main", CallerContext::Local, false, 0},
        CheckCase{"plugin:window|set_title", "main", CallerContext::Local, false, 0},
        CheckCase{"plugin:webview|create_webview", "main", CallerContext::Local, false, 0},
        CheckCase{"plugin:fs|read_text_file_lines", "main", CallerContext::Local, false, 0},
        CheckCase{"plugin:shell|open", "main", CallerContext::Local, false, 0},
        // The program's own command names are not in the list at all.
        CheckCase{"save_chapter", "main", CallerContext::Local, false, 0},
        // Another origin gets nothing.
        CheckCase{"plugin:dialog|open", "main", CallerContext::Remote, false, 0},
        CheckCase{"plugin:fs|read_file", "main", CallerContext::Remote, false, 0}));

TEST(PermissionList, DeniedEntryWinsOverAnAllowedOne) {
  PermissionList l = build_permission_list();
  // The denied entry applies only to labels that match "ma*". "main" is refused although the "*"
  // grant still covers it, while "other" falls back to that grant.
  l.denied["plugin:dialog|open"].push_back(CommandGrant{CallerContext::Local, {"ma*"}, {}});
  EXPECT_FALSE(check_plugin_command(l, "plugin:dialog|open", "main", CallerContext::Local).ok());
  EXPECT_TRUE(check_plugin_command(l, "plugin:dialog|open", "other", CallerContext::Local).ok());
}

// A star stands for any run of characters, also an empty one, and the pattern has to cover the
// whole label. For "m*i*n" and "main" the first star takes "a" and the second takes nothing.
// Without a star the texts must be equal, so "main" does not match "main2".
TEST(LabelPattern, MatchesStarsAndLiteralText) {
  struct Case {
    const char* pattern;
    const char* label;
    bool match;
  };
  for (auto c :
       {Case{"*", "main", true}, Case{"*", "", true}, Case{"main", "main", true},
        Case{"main", "main2", false}, Case{"ma*", "main", true}, Case{"*n", "main", true},
        Case{"*x*", "main", false}, Case{"m*i*n", "main", true}, Case{"", "main", false}}) {
    EXPECT_EQ(label_pattern_matches(c.pattern, c.label), c.match) << c.pattern << " " << c.label;
  }
}

}  // namespace
}  // namespace korvi::config
