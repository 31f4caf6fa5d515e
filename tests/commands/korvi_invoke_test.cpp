// The korvi-invoke tool, run as a separate program: the answer on standard
// output, plain error texts, exit statuses.
#include <gio/gio.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/temp_home.hpp"

namespace korvi::commands {
namespace {

// The status stays -1 when the tool could not be started, and is set to -1 when it did not exit by
// itself, so it cannot be mistaken for a real exit status.
struct ToolRun {
  int status = -1;
  std::string out, err;
};

// Starts the tool, waits for it to end and collects both of its outputs. HOME is changed only in
// the copy of the environment given to the child, so the test's own process is unaffected.
ToolRun run_tool(const std::vector<std::string>& args, const std::string& home) {
  std::vector<std::string> argv_storage = {std::string(KORVI_BINARY_DIR) + "/korvi-invoke"};
  // All strings must be in place before their addresses are taken below: growing the vector later
  // would move them and leave argv pointing at freed memory.
  argv_storage.insert(argv_storage.end(), args.begin(), args.end());
  std::vector<gchar*> argv;
  for (auto& a : argv_storage) argv.push_back(a.data());
  // The argument array has to end with a null pointer, which is how the spawn call finds its
  // length.
  argv.push_back(nullptr);
  gchar** env = g_get_environ();
  // g_environ_setenv takes over the list it is given and may return another one, so the result
  // must replace the old pointer.
  env = g_environ_setenv(env, "HOME", home.c_str(), TRUE);
  gchar* out = nullptr;
  gchar* err = nullptr;
  gint wait_status = 0;
  GError* error = nullptr;
  ToolRun run;
  if (g_spawn_sync(nullptr, argv.data(), env, G_SPAWN_DEFAULT, nullptr, nullptr, &out, &err,
                   &wait_status, &error)) {
    // The wait status is an encoded value. The exit code may be taken from it only when the child
    // exited normally and was not ended by a signal.
    run.status = WIFEXITED(wait_status) ? WEXITSTATUS(wait_status) : -1;
    run.out = out ? out : "";
    run.err = err ? err : "";
  } else {
    ADD_FAILURE() << "could not start korvi-invoke: " << error->message;
    g_error_free(error);
  }
  // Reached on success and on failure alike. g_free accepts null, so outputs that were never
  // filled need no check.
  g_free(out);
  g_free(err);
  g_strfreev(env);
  return run;
}

class KorviInvoke : public korvi::testing::TempHome {};

TEST_F(KorviInvoke, AnswersAndExitStatuses) {
  struct Case {
    std::vector<std::string> args;
    int status;
    const char* out;
  };
  // Status 0 goes with a JSON answer and 1 with a command's error, both on standard output with a
  // newline. Errors are printed as plain text, so the quotes around "book" appear without
  // backslashes. list_projects is also run without an argument text.
  const Case cases[] = {
      {{"get_word_count",
        R"({"content":{"type":"doc","content":[{"type":"paragraph","content":[{"type":"text","text":"Two words"}]}]}})"},
       0,
       "{\"words\":2,\"characters\":10,\"paragraphs\":1}\n"},
      {{"list_projects"}, 0, "[]\n"},
      {{"nope", "{}"}, 1, "Command nope not found\n"},
      {{"get_note", R"({"projectPath":5})"},
       1,
       "invalid args `projectPath` for command `get_note`: invalid type: integer `5`, expected a "
       "string\n"},
      {{"ai_realism_check", R"({"passage":"It rained."})"},
       1,
       "invalid args `question` for command `ai_realism_check`: command ai_realism_check missing "
       "required key "
       "question\n"},
      {{"show_in_folder", R"({"path":"/no/such \"book\".epub"})"},
       1,
       "File not found: /no/such \"book\".epub\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args[0]);
    ToolRun run = run_tool(c.args, home().string());
    EXPECT_EQ(run.status, c.status) << run.err;
    EXPECT_EQ(run.out, c.out);
  }
}

// Status 2 keeps a wrong call of the tool apart from a command that answered with an error, which
// is 1.
TEST_F(KorviInvoke, UsageFaultsExitWithTwo) {
  ToolRun no_name = run_tool({}, home().string());
  EXPECT_EQ(no_name.status, 2);
  EXPECT_NE(no_name.err.find("usage"), std::string::npos);
  ToolRun bad_json = run_tool({"list_projects", "{"}, home().string());
  EXPECT_EQ(bad_json.status, 2);
  EXPECT_NE(bad_json.err.find("EOF while parsing an object"), std::string::npos) << bad_json.err;
  // The complaint goes to standard error alone, so a script reading standard output never takes it
  // for an answer.
  EXPECT_EQ(bad_json.out, "");
}

}  // namespace
}  // namespace korvi::commands
