/*
 * Sends commands to the updater plugin through a helper that parses the arguments, waits for the
 * answer and returns it. With an empty update service address, a check succeeds with null, while
 * an install and an unknown command fail.
 */
#include <gtest/gtest.h>

#include "app/plugins/plugins.hpp"
#include "base/json_text.hpp"
#include "config/build_settings.hpp"
#include "fake_shell.hpp"

namespace korvi::app {
namespace {

commands::Answer call(testing::FakeShell& shell, std::string_view command, const char* args) {
  Plugin plugin = updater_plugin();
  auto parsed = json::parse_json(args);
  EXPECT_TRUE(parsed.ok()) << args;
  config::Grant grant;
  std::string full = "plugin:updater|" + std::string(command);
  commands::Answer out;
  // The callback writes to a local by reference, so handle must answer before it returns; a later
  // answer would miss the returned value and write to a dead variable.
  plugin.handle(PluginCall{full, command, parsed.value(), "main", grant, shell, {}},
                [&](commands::Answer a) { out = a; });
  return out;
}

// The test builds carry no update service, so these run without a network.
TEST(UpdaterPlugin, WithoutAnUpdateServiceThereIsNoUpdate) {
  ASSERT_TRUE(config::update_service_base().empty());
  testing::FakeShell shell;
  auto check = call(shell, "check", "{}");
  EXPECT_TRUE(check.ok);
  EXPECT_EQ(check.json, "null");
  auto install = call(shell, "download_and_install", R"({"rid":424242,"onEvent":1})");
  EXPECT_FALSE(install.ok);
  EXPECT_NE(install.json.find("No update has been offered"), std::string::npos) << install.json;
  EXPECT_FALSE(call(shell, "frobnicate", "{}").ok);
}

}  // namespace
}  // namespace korvi::app
