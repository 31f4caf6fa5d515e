/*
 * Checks the start of the program: the thread that start-up work runs on, the exit status and text
 * when there is no display, and the parsing of the automation flag. The display test runs the
 * built program, named by KORVI_PROGRAM, as a child process; the others call the functions
 * directly.
 */
#include "app/startup.hpp"

#include <gtest/gtest.h>
#include <pthread.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/launch_options.hpp"

namespace korvi::app {
namespace {

TEST(StartupThread, RunsTheWorkOnAnEightMebibyteStackAndJoins) {
  std::size_t stack = 0;
  bool other_thread = false;
  const pthread_t caller = pthread_self();
  // The work writes these locals from another thread; the join inside the call is what makes
  // reading them afterwards free of a race.
  auto s = run_on_startup_thread([&] {
    pthread_attr_t attr;
    pthread_getattr_np(pthread_self(), &attr);
    pthread_attr_getstacksize(&attr, &stack);
    pthread_attr_destroy(&attr);
    other_thread = !pthread_equal(pthread_self(), caller);
  });
  ASSERT_TRUE(s.ok());
  // The work has finished when the call returns: the thread was joined.
  EXPECT_TRUE(other_thread);
  EXPECT_GE(stack, kStartupStackSize);
  EXPECT_EQ(kStartupThreadName.size(), 32u);
}

// status stays -1 if the program could not be run or did not exit normally, for example when a
// signal ended it.
struct Outcome {
  int status = -1;
  std::string output;
};

// Runs the command through the shell, with its error output merged into the captured text.
Outcome run_program(const std::string& command) {
  Outcome o;
  FILE* p = popen((command + " 2>&1").c_str(), "r");
  if (!p) return o;
  std::array<char, 512> buf{};
  while (std::fgets(buf.data(), buf.size(), p)) o.output += buf.data();
  int raw = pclose(p);
  o.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  return o;
}

TEST(Startup, WithoutADisplayEndsWith101AndTheFixedText) {
  // Both with and without the automation flag: no display is a start-up
  // failure, never a plain exit 1.
  for (const char* args : {"", " --automation"}) {
    auto o = run_program(std::string("env -u DISPLAY -u WAYLAND_DISPLAY ") + KORVI_PROGRAM + args);
    EXPECT_EQ(o.status, kStartupFailureStatus) << o.output;
    EXPECT_EQ(o.output, "error while running Korvi: cannot open the display\n");
  }
}

TEST(LaunchOptions, OnlyTheExplicitFlagAllowsAutomation) {
  struct Case {
    std::vector<std::string> argv;
    bool automation;
  };
  // The flag must match in full but may stand anywhere after the program name: "--automation=no"
  // and "-automation" do not count, while "x --automation" does.
  for (const auto& c :
       {Case{{"korvi"}, false}, Case{{"korvi", "--automation"}, true},
        Case{{"korvi", "--automation=no"}, false}, Case{{"korvi", "x", "--automation"}, true},
        Case{{"korvi", "-automation"}, false}}) {
    std::vector<char*> argv;
    for (const auto& a : c.argv) argv.push_back(const_cast<char*>(a.c_str()));
    EXPECT_EQ(parse_launch_options(static_cast<int>(argv.size()), argv.data()).automation,
              c.automation);
  }
}

}  // namespace
}  // namespace korvi::app
