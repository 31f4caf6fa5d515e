#pragma once
// The start-up thread and the ways start-up can fail. Every failure ends the
// process with status 101 and one line on standard error.
#include <cstddef>
#include <functional>
#include <string_view>

#include "base/result.hpp"

namespace korvi::app {

inline constexpr int kStartupFailureStatus = 101;
inline constexpr std::size_t kStartupStackSize = 8 * 1024 * 1024;
// 32 characters; the system keeps the first 15 as the thread's visible name.
inline constexpr std::string_view kStartupThreadName = "korvi-generate-app-context-start";

inline constexpr std::string_view kThreadFailureText = "unable to create thread with 8MiB stack";
inline constexpr std::string_view kConfigFailureText =
    "the generated application configuration failed during creation";
inline constexpr std::string_view kRunFailurePrefix = "error while running Korvi: ";

// Runs `work` on a new thread with an 8 MiB stack and waits for it to end.
// Fails only when the thread cannot be created.
Status run_on_startup_thread(const std::function<void()>& work);

// Writes `line` and a line feed to standard error and ends with status 101.
[[noreturn]] void exit_startup_failure(std::string_view line);

// Ends the process with `status` after flushing standard output and error,
// without running destructors: background tasks may still be at work and
// must not see the objects they use torn down under them.
[[noreturn]] void exit_process(int status);

}  // namespace korvi::app
