/*
 * Drives a real CommandRouter with a fake shell, two fake plugins and a fake command layer. The
 * fakes note what reached them, and route() gathers the answer and events of one call, so a test
 * can check both the result and the path taken. Refused calls must leave both records empty.
 */
#include "app/shell/command_router.hpp"

#include <gtest/gtest.h>

#include <optional>

#include "app/plugins/plugins.hpp"
#include "base/json_text.hpp"
#include "commands/answer.hpp"
#include "fake_shell.hpp"

namespace korvi::app {
namespace {

// Global because the invoke handler is a plain function with no fixture to write to. SetUp clears
// it, so tests don't see each other's calls.
std::vector<std::string> g_invoked;

void fake_invoke(std::string_view name, const json::Value&, commands::Reply reply,
                 commands::EventSink events) {
  g_invoked.emplace_back(name);
  events("ai-progress", R"({"step":1})");
  reply(commands::answer_value(json::Value("done")));
}

// The count stands beside the answer because a second answer would overwrite the first unnoticed.
struct Routed {
  std::optional<commands::Answer> answer;
  int answers = 0;
  std::vector<std::string> events;
};

class RouterTest : public ::testing::Test {
 protected:
  // Registers "dialog" and "fs" alone. The "not found" case below relies on "menu" being absent.
  void SetUp() override {
    g_invoked.clear();
    router_.add_plugin(Plugin{"dialog", [this](const PluginCall& c, commands::Reply r) {
                                seen_.push_back(std::string(c.command));
                                r(commands::answer_value(json::Value()));
                              }});
    router_.add_plugin(Plugin{"fs", [this](const PluginCall& c, commands::Reply r) {
                                seen_.push_back(std::string(c.command));
                                scopes_ = c.grant.scopes.size();
                                r(commands::answer_value(json::Value()));
                              }});
    router_.set_invoke_handler(&fake_invoke);
  }

  // The callbacks write to a local by reference, which works because the fakes answer before
  // route() returns. A fake that answered later would write to a dead object.
  Routed route(const std::string& name, config::CallerContext ctx = config::CallerContext::Local) {
    Routed out;
    router_.route(
        name, json::Value::object(), "main", ctx, shell_,
        [&](commands::Answer a) {
          out.answer = a;
          ++out.answers;
        },
        [&](const std::string& e, const std::string&) { out.events.push_back(e); });
    return out;
  }

  CommandRouter router_;
  testing::FakeShell shell_;
  std::vector<std::string> seen_;
  // A start value that differs from the expected 1, so the test notices if the fs handler never
  // ran.
  std::size_t scopes_ = 99;
};

// The fake's string arrives as JSON text, hence the quotes inside the expected "done".
TEST_F(RouterTest, ProgramCommandsGoToTheCommandLayerWithoutThePermissionList) {
  auto r = route("save_chapter");
  EXPECT_EQ(g_invoked, std::vector<std::string>{"save_chapter"});
  ASSERT_EQ(r.answers, 1);
  EXPECT_TRUE(r.answer->ok);
  EXPECT_EQ(r.answer->json, "\"done\"");
  EXPECT_EQ(r.events, std::vector<std::string>{"ai-progress"});
}

// The handler sees just the part behind the bar: "plugin:dialog|open" arrives as "open".
TEST_F(RouterTest, PluginCommandsPassThePermissionListToTheirPlugin) {
  EXPECT_TRUE(route("plugin:dialog|open").answer->ok);
  EXPECT_TRUE(route("plugin:fs|exists").answer->ok);
  EXPECT_EQ(seen_, (std::vector<std::string>{"open", "exists"}));
  EXPECT_EQ(scopes_, 1u);
  EXPECT_TRUE(g_invoked.empty());
}

// "plugin:dialog|open" is refused here for a Remote caller, while the test above gets it through
// as Local, so the context alone decides. The last case has a prefix with neither plugin nor
// command.
TEST_F(RouterTest, RefusalsAndMissingCommandsAnswerTheirTexts) {
  struct Case {
    const char* name;
    config::CallerContext ctx;
    const char* error;
  };
  for (const auto& c : {
           Case{"plugin:window|close", config::CallerContext::Local,
                "Command plugin:window|close not allowed by ACL"},
           // Granted, but no plugin of that name is registered here.
           Case{"plugin:menu|new", config::CallerContext::Local,
                "Command plugin:menu|new not found"},
           Case{"plugin:dialog|open", config::CallerContext::Remote,
                "Command plugin:dialog|open not allowed by ACL"},
           Case{"list_projects", config::CallerContext::Remote,
                "Command list_projects not allowed from this page"},
           Case{"plugin:", config::CallerContext::Local, "Command plugin: not allowed by ACL"},
       }) {
    auto r = route(c.name, c.ctx);
    // Stops the test when no answer came, since the lines below dereference it.
    ASSERT_EQ(r.answers, 1) << c.name;
    EXPECT_FALSE(r.answer->ok) << c.name;
    // The expected text goes through the JSON writer because errors are carried as JSON strings.
    EXPECT_EQ(r.answer->json, json::json_to_compact_string(json::Value(c.error))) << c.name;
  }
  EXPECT_TRUE(seen_.empty());
  EXPECT_TRUE(g_invoked.empty());
}

// An answer with empty JSON text must still give a valid envelope, so it becomes null like an
// empty value. Quotes inside an error stay escaped.
TEST(Envelope, WrapsValuesAndErrorsForThePage) {
  EXPECT_EQ(commands::bridge_envelope(commands::answer_value(json::Value())),
            R"({"ok":true,"value":null})");
  EXPECT_EQ(commands::bridge_envelope(commands::Answer{true, ""}), R"({"ok":true,"value":null})");
  EXPECT_EQ(commands::bridge_envelope(commands::answer_error("Failed: \"x\"")),
            R"({"ok":false,"error":"Failed: \"x\""})");
  EXPECT_EQ(commands::bridge_envelope(
                commands::answer_value(json::Value(json::Array{json::Value(1), json::Value("a")}))),
            R"({"ok":true,"value":[1,"a"]})");
}

}  // namespace
}  // namespace korvi::app
