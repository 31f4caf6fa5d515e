/*
 * Runs start-up work on a thread of its own with a chosen stack size, and ends the process without
 * the usual teardown.
 */
#include "app/startup.hpp"

#include <pthread.h>
#include <unistd.h>

#include <cstdio>
#include <string>

namespace korvi::app {

namespace {

void* startup_entry(void* arg) {
  const auto& work = *static_cast<const std::function<void()>*>(arg);
  // Linux refuses a longer thread name instead of shortening it, so it is cut here, to
  // "korvi-generate-".
  std::string name(kStartupThreadName.substr(0, 15));
  pthread_setname_np(pthread_self(), name.c_str());
  work();
  return nullptr;
}

}  // namespace

Status run_on_startup_thread(const std::function<void()>& work) {
  pthread_attr_t attr;
  if (pthread_attr_init(&attr) != 0) return fail(std::string(kThreadFailureText));
  pthread_t thread;
  int rc = pthread_attr_setstacksize(&attr, kStartupStackSize);
  if (rc == 0) {
    rc = pthread_create(&thread, &attr, &startup_entry, const_cast<std::function<void()>*>(&work));
  }
  pthread_attr_destroy(&attr);
  if (rc != 0) return fail(std::string(kThreadFailureText));
  // The thread reads `work` through a pointer to the caller's object, which this wait keeps alive
  // until the work is done.
  pthread_join(thread, nullptr);
  return {};
}

void exit_startup_failure(std::string_view line) {
  std::fflush(stdout);
  std::string text(line);
  text += '\n';
  std::fwrite(text.data(), 1, text.size(), stderr);
  std::fflush(stderr);
  // _exit does not flush stdio buffers either, hence the explicit flushes before it.
  _exit(kStartupFailureStatus);
}

void exit_process(int status) {
  std::fflush(stdout);
  std::fflush(stderr);
  _exit(status);
}

}  // namespace korvi::app
