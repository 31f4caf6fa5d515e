#include "commands/task_runtime.hpp"

#include <exception>
#include <system_error>
#include <utility>

namespace korvi::commands {

TaskRuntime::TaskRuntime(TaskRuntimeOptions options) : options_(options) {
  if (options_.keep_threads == 0) {
    options_.keep_threads = std::thread::hardware_concurrency();
    if (options_.keep_threads == 0) options_.keep_threads = 2;
  }
  if (options_.max_threads < 1) options_.max_threads = 1;
}

TaskRuntime::~TaskRuntime() {
  std::unique_lock lock(mutex_);
  drained_.wait(lock, [&] { return queue_.empty() && running_ == 0; });
  stopping_ = true;
  wake_.notify_all();
  std::list<Worker> workers = std::move(workers_);
  lock.unlock();
  for (auto& w : workers) {
    if (w.thread.joinable()) w.thread.join();
  }
}

Status TaskRuntime::spawn(std::function<void()> task) {
  std::unique_lock lock(mutex_);
  join_finished_locked();
  queue_.push_back(std::move(task));
  // Every queued task needs an idle worker; start one when there is none to
  // spare, so that no task waits behind another.
  if (idle_ < queue_.size() && workers_.size() < options_.max_threads) {
    try {
      auto& w = workers_.emplace_back();
      w.thread = std::thread([this, self = &w] { work(self); });
    } catch (const std::system_error& e) {
      workers_.pop_back();
      if (workers_.empty()) {
        queue_.pop_back();
        return fail(std::string("Failed to start background task: ") + e.what());
      }
      // The workers that exist will take the task when they are free.
    }
  }
  wake_.notify_one();
  return {};
}

std::size_t TaskRuntime::thread_count() const {
  std::lock_guard lock(mutex_);
  std::size_t alive = 0;
  for (const auto& w : workers_) alive += w.finished ? 0 : 1;
  return alive;
}

void TaskRuntime::join_finished_locked() {
  for (auto it = workers_.begin(); it != workers_.end();) {
    if (it->finished) {
      // A finished worker has left its loop; joining it takes no time.
      it->thread.join();
      it = workers_.erase(it);
    } else {
      ++it;
    }
  }
}

void TaskRuntime::work(Worker* self) {
  std::unique_lock lock(mutex_);
  while (true) {
    if (queue_.empty()) {
      if (stopping_) break;
      ++idle_;
      bool woke =
          wake_.wait_for(lock, options_.idle_timeout, [&] { return stopping_ || !queue_.empty(); });
      --idle_;
      if (!woke) {
        std::size_t alive = 0;
        for (const auto& w : workers_) alive += w.finished ? 0 : 1;
        if (alive > options_.keep_threads) break;
      }
      continue;
    }
    std::function<void()> task = std::move(queue_.front());
    queue_.pop_front();
    ++running_;
    lock.unlock();
    try {
      task();
    } catch (...) {
      // The command layer answers a call whose work throws; whatever else
      // escapes must not end the worker.
    }
    task = nullptr;
    lock.lock();
    --running_;
    if (queue_.empty() && running_ == 0) drained_.notify_all();
  }
  self->finished = true;
}

TaskRuntime& shared_task_runtime() {
  static TaskRuntime* runtime = new TaskRuntime();
  return *runtime;
}

}  // namespace korvi::commands
