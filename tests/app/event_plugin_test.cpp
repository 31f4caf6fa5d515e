/*
 * Drives the event, process, updater and app plugins by calling their handlers directly, without
 * the router. call() builds the PluginCall and returns the Answer; effects are then read from the
 * FakeShell, which holds the listeners, emitted events and close requests. Answers carry JSON
 * text, errors included, so expected error strings are quoted. The last test exercises
 * EventListeners on its own.
 */
#include <gtest/gtest.h>

#include "app/plugins/plugins.hpp"
#include "app/shell/event_listeners.hpp"
#include "base/json_text.hpp"
#include "commands/answer.hpp"
#include "fake_shell.hpp"

namespace korvi::app {
namespace {

// Returns what the plugin answered. The callback writes to a local, so this works only for
// commands that answer before handle() returns.
commands::Answer call(Plugin& plugin, testing::FakeShell& shell, std::string_view command,
                      const char* args) {
  auto parsed = json::parse_json(args);
  EXPECT_TRUE(parsed.ok()) << args;
  config::Grant grant;
  std::string full = "plugin:" + plugin.name + "|" + std::string(command);
  commands::Answer out;
  plugin.handle(PluginCall{full, command, parsed.value(), "main", grant, shell, {}},
                [&](commands::Answer a) { out = a; });
  return out;
}

TEST(EventPlugin, ListenUnlistenAndEmit) {
  testing::FakeShell shell;
  Plugin events = event_plugin();
  auto first = call(events, shell, "listen",
                    R"({"event":"ai-progress","handler":4,"target":{"kind":"Any"}})");
  auto second = call(events, shell, "listen", R"({"event":"ai-progress","handler":5})");
  ASSERT_TRUE(first.ok && second.ok);
  // Two listeners on one event name get different ids, so either can be removed without the other.
  EXPECT_NE(first.json, second.json);
  ASSERT_EQ(shell.listeners().of("ai-progress").size(), 2u);
  EXPECT_EQ(shell.listeners().of("ai-progress")[0].handler, 4u);

  // The answer to listen is the id as JSON, so it can be pasted into the arguments unchanged.
  EXPECT_TRUE(call(events, shell, "unlisten",
                   (R"({"event":"ai-progress","eventId":)" + first.json + "}").c_str())
                  .ok);
  ASSERT_EQ(shell.listeners().of("ai-progress").size(), 1u);
  EXPECT_EQ(shell.listeners().of("ai-progress")[0].handler, 5u);
  // Removing again, or under another name, changes nothing.
  EXPECT_TRUE(call(events, shell, "unlisten",
                   (R"({"event":"other","eventId":)" + second.json + "}").c_str())
                  .ok);
  EXPECT_EQ(shell.listeners().of("ai-progress").size(), 1u);

  EXPECT_TRUE(call(events, shell, "emit",
                   R"({"event":"ai-progress","payload":{"step":1,"total":2,"message":"m"}})")
                  .ok);
  ASSERT_EQ(shell.emitted.size(), 1u);
  // The payload goes out as compact JSON text with its keys sorted: step, total, message comes out
  // as message, step, total. Comparing with the text as sent would fail.
  EXPECT_EQ(shell.emitted[0].second, R"({"message":"m","step":1,"total":2})");
}

TEST(EventPlugin, RefusesBadArguments) {
  testing::FakeShell shell;
  Plugin events = event_plugin();
  // Names that are empty or hold a space are refused, as are a negative handler and missing keys.
  for (auto [command, args] :
       {std::pair{"listen", R"({"event":"has space","handler":1})"},
        std::pair{"listen", R"({"event":"","handler":1})"},
        std::pair{"listen", R"({"event":"x","handler":-1})"},
        std::pair{"listen", R"({"handler":1})"}, std::pair{"unlisten", R"({"event":"x"})"},
        std::pair{"emit", R"({"event":"a b"})"}}) {
    EXPECT_FALSE(call(events, shell, command, args).ok) << command << " " << args;
  }
  // The refused listen on "x" with handler -1 must not have left an entry behind.
  EXPECT_TRUE(shell.listeners().of("x").empty());
  auto missing = call(events, shell, "emit_filter", "{}");
  EXPECT_EQ(missing.json, "\"Command plugin:event|emit_filter not found\"");
}

// Plugin commands read their arguments by the command table's kinds, so a
// fault reads like any other command's.
TEST(PluginArguments, FaultsReadLikeEveryCommands) {
  testing::FakeShell shell;
  Plugin events = event_plugin();
  Plugin process = process_plugin();
  Plugin updater = updater_plugin();
  // The plugin is part of the case because the wording has to agree across different plugins;
  // error is the plain text, before JSON quoting.
  struct Case {
    Plugin* plugin;
    const char* command;
    const char* args;
    const char* error;
  };
  const Case cases[] = {
      {&events, "listen", R"({"handler":1})",
       "invalid args `event` for command `listen`: command listen missing required key event"},
      {&events, "unlisten", R"({"event":"x","eventId":"7"})",
       "invalid args `eventId` for command `unlisten`: invalid type: string \"7\", expected u64"},
      {&process, "exit", R"({"code":-1})",
       "invalid args `code` for command `exit`: invalid value: integer `-1`, expected u64"},
      {&updater, "download_and_install", R"({"rid":1,"onEvent":"c"})",
       "invalid args `onEvent` for command `download_and_install`: invalid type: string \"c\", "
       "expected u64"},
  };
  for (const auto& c : cases) {
    auto a = call(*c.plugin, shell, c.command, c.args);
    EXPECT_FALSE(a.ok) << c.command;
    // Serializing the expected text escapes its inner quotes, as in string "7", just as the answer
    // has them.
    EXPECT_EQ(a.json, json::json_to_compact_string(json::Value(c.error))) << c.command;
  }
}

TEST(ProcessAndUpdater, AnswerWithoutAnUpdateService) {
  testing::FakeShell shell;
  Plugin process = process_plugin();
  EXPECT_TRUE(call(process, shell, "restart", "{}").ok);
  // A restart is a close request with the flag true; the shell does the closing, so the test
  // process lives on.
  EXPECT_EQ(shell.close_requests, std::vector<bool>{true});
  // 300 does not fit the eight bits of a process exit status, which end at 255.
  EXPECT_FALSE(call(process, shell, "exit", R"({"code":300})").ok);

  Plugin updater = updater_plugin();
  // Test builds have no update service: no update, and nothing to install.
  EXPECT_EQ(call(updater, shell, "check", "{}").json, "null");
  for (const char* c : {"download", "download_and_install", "install"}) {
    auto a = call(updater, shell, c, "{}");
    EXPECT_FALSE(a.ok);
    EXPECT_EQ(a.json, "\"No update has been offered\"") << c;
  }
  Plugin app = app_plugin();
  // The version is a literal, so raising the program's version means changing this line too.
  EXPECT_EQ(call(app, shell, "version", "{}").json, "\"0.3.5\"");
  EXPECT_EQ(call(app, shell, "name", "{}").json, "\"Korvi\"");
}

TEST(EventListeners, ClearForgetsEveryListener) {
  EventListeners l;
  ASSERT_TRUE(l.listen("a", 1).ok());
  // Colon, slash, underscore and hyphen are allowed in event names, unlike the space refused
  // above.
  ASSERT_TRUE(l.listen("b:c/d_e-f", 2).ok());
  l.clear();
  EXPECT_TRUE(l.of("a").empty());
  EXPECT_TRUE(l.of("b:c/d_e-f").empty());
}

}  // namespace
}  // namespace korvi::app
