// The fake-llm-server program that end-to-end runs start: it publishes its
// port, answers both APIs with the given text and logs every request.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <thread>

#include "llm/llm_client.hpp"
#include "llm/llm_test_support.hpp"
#include "llm/user_key_keyring.hpp"

// Starts the real server program as a child process, talks to it through the LLM client and
// inspects its log after it has ended. A second test checks when the keyring may be used. POSIX
// leaves it to the program to declare this variable, which hands the child the environment of the
// test.
extern char** environ;

namespace korvi::llm {
namespace {

TEST(FakeServerProgram, ServesBothApisAndLogsRequests) {
  const auto dir = testing::make_temp_dir();
  const std::string program = std::string(KORVI_BINARY_DIR) + "/tests/fake-llm-server";
  const std::string port_file = (dir / "port").string();
  const std::string log_file = (dir / "log").string();
  // The array only borrows the strings above, which must outlive the spawn, and it has to end with
  // a null pointer.
  const char* argv[] = {program.c_str(), "--port-file", port_file.c_str(), "--reply",
                        "canned",        "--log",       log_file.c_str(),  nullptr};
  pid_t pid = 0;
  ASSERT_EQ(posix_spawn(&pid, program.c_str(), nullptr, nullptr, const_cast<char**>(argv), environ),
            0);
  // The port file is the sign that the server is ready; the wait gives up after 200 * 25 ms, which
  // is 5 seconds.
  for (int i = 0; i < 200 && !std::filesystem::exists(port_file); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(25));
  }
  const std::string port = testing::read_file(port_file);
  ASSERT_FALSE(port.empty());
  const std::string base = "http://127.0.0.1:" + port.substr(0, port.find('\n'));
  for (LlmProvider p : {LlmProvider::OpenAi, LlmProvider::Anthropic}) {
    auto reply = llm_complete(testing::config_for(p, base, "sk-e2e"), "s", "u");
    EXPECT_EQ(reply.ok() ? *reply : reply.error(), "canned");
  }
  kill(pid, SIGTERM);
  int status = 0;
  waitpid(pid, &status, 0);
  // The program has to handle SIGTERM and leave with 0; a process killed by the signal would not
  // count as exited.
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  const std::string log = testing::read_file(log_file);
  EXPECT_NE(log.find(R"("path":"/v1/chat/completions")"), std::string::npos) << log;
  // Only the Anthropic request sends this header, so together with the path above both requests
  // are proven to be logged.
  EXPECT_NE(log.find(R"(["x-api-key","sk-e2e"])"), std::string::npos) << log;
  std::filesystem::remove_all(dir);
}

TEST(KeyStore, TheSwitchKeepsTheKeyringOut) {
  testing::ScopedEnv file_only("KORVI_KEY_STORE", "file");
  EXPECT_FALSE(keyring_allowed());
  // The switch is now unset, so the second refusal can come only from the missing session bus.
  testing::ScopedEnv keyring("KORVI_KEY_STORE", std::nullopt);
  testing::ScopedEnv no_bus("DBUS_SESSION_BUS_ADDRESS", std::nullopt);
  EXPECT_FALSE(keyring_allowed()) << "no session bus, no keyring";
}

}  // namespace
}  // namespace korvi::llm
