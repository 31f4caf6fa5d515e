#pragma once
// The background task runtime: a pool of worker threads that runs the long AI
// commands beside the main thread. One shared runtime serves the whole
// process; it is created on first use and lives until the process ends.
//
// A task usually spends its time waiting on network replies, so a task never
// waits for another to finish: when every worker is busy the pool starts one
// more (up to `max_threads`). Workers beyond `keep_threads` leave again after
// `idle_timeout` without work.
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <list>
#include <mutex>
#include <thread>

#include "base/result.hpp"

namespace korvi::commands {

struct TaskRuntimeOptions {
  std::size_t keep_threads = 0;  // 0: one per hardware thread
  std::size_t max_threads = 256;
  std::chrono::milliseconds idle_timeout{30'000};
};

class TaskRuntime {
 public:
  explicit TaskRuntime(TaskRuntimeOptions options = {});
  // Waits for the tasks already handed over, then stops the workers.
  ~TaskRuntime();
  TaskRuntime(const TaskRuntime&) = delete;
  TaskRuntime& operator=(const TaskRuntime&) = delete;

  // Hands `task` to a worker; fails only when no worker thread can be started
  // at all. A task that throws does not take its worker down.
  Status spawn(std::function<void()> task);

  // Workers alive now (for tests and diagnostics).
  std::size_t thread_count() const;

 private:
  struct Worker {
    std::thread thread;
    bool finished = false;
  };

  void work(Worker* self);
  void join_finished_locked();

  TaskRuntimeOptions options_;
  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable drained_;
  std::deque<std::function<void()>> queue_;
  std::list<Worker> workers_;
  std::size_t idle_ = 0;
  std::size_t running_ = 0;
  bool stopping_ = false;
};

// The process-wide runtime, created on the first call (by the first background
// command or by the shell, whichever comes first). It is never destroyed:
// tasks still running when the process ends are abandoned where they stand.
TaskRuntime& shared_task_runtime();

}  // namespace korvi::commands
