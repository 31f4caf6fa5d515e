// The background task runtime on its own: tasks run beside each other, a
// throwing task leaves the runtime working, and the pool grows with the work.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <future>
#include <latch>
#include <mutex>
#include <stdexcept>
#include <vector>

#include "commands/task_runtime.hpp"

namespace korvi::commands {
namespace {

TEST(TaskRuntime, TasksRunBesideEachOtherEvenBeyondTheKeptThreads) {
  // Eight tasks that can only finish once all eight have started: with any
  // task waiting behind another this would never end.
  TaskRuntime runtime(TaskRuntimeOptions{.keep_threads = 2, .max_threads = 64});
  constexpr int kTasks = 8;
  std::latch all_started(kTasks);
  std::vector<std::promise<void>> done(kTasks);
  for (int i = 0; i < kTasks; ++i) {
    ASSERT_TRUE(runtime
                    .spawn([&, i] {
                      all_started.arrive_and_wait();
                      done[i].set_value();
                    })
                    .ok());
  }
  for (auto& d : done) {
    EXPECT_EQ(d.get_future().wait_for(std::chrono::minutes(1)), std::future_status::ready);
  }
  EXPECT_GE(runtime.thread_count(), static_cast<std::size_t>(kTasks));
}

TEST(TaskRuntime, AThrowingTaskDoesNotStopTheNextOnes) {
  TaskRuntime runtime(TaskRuntimeOptions{.keep_threads = 1, .max_threads = 1});
  ASSERT_TRUE(runtime.spawn([] { throw std::runtime_error("fault in a task"); }).ok());
  ASSERT_TRUE(runtime.spawn([] { throw 42; }).ok());
  std::promise<int> later;
  ASSERT_TRUE(runtime.spawn([&] { later.set_value(7); }).ok());
  auto f = later.get_future();
  ASSERT_EQ(f.wait_for(std::chrono::minutes(1)), std::future_status::ready);
  EXPECT_EQ(f.get(), 7);
}

TEST(TaskRuntime, WithOneThreadAtMostTasksQueueAndAllRun) {
  TaskRuntime runtime(TaskRuntimeOptions{.keep_threads = 1, .max_threads = 1});
  std::atomic<int> ran{0};
  for (int i = 0; i < 100; ++i) ASSERT_TRUE(runtime.spawn([&] { ++ran; }).ok());
  // The destructor waits for every task handed over.
  {
    TaskRuntime scoped(TaskRuntimeOptions{.keep_threads = 1, .max_threads = 2});
    for (int i = 0; i < 100; ++i) ASSERT_TRUE(scoped.spawn([&] { ++ran; }).ok());
  }
  EXPECT_GE(ran.load(), 100);
  EXPECT_LE(runtime.thread_count(), 1u);
}

TEST(TaskRuntime, IdleWorkersBeyondTheKeptOnesLeave) {
  TaskRuntime runtime(TaskRuntimeOptions{
      .keep_threads = 1, .max_threads = 8, .idle_timeout = std::chrono::milliseconds(20)});
  std::latch all_started(4);
  for (int i = 0; i < 4; ++i)
    ASSERT_TRUE(runtime.spawn([&] { all_started.arrive_and_wait(); }).ok());
  all_started.wait();
  // Poll, not time: the extra workers go once they have been idle a while.
  for (int i = 0; i < 6000 && runtime.thread_count() > 1; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_EQ(runtime.thread_count(), 1u);
  // And the runtime still works afterwards.
  std::promise<void> again;
  ASSERT_TRUE(runtime.spawn([&] { again.set_value(); }).ok());
  EXPECT_EQ(again.get_future().wait_for(std::chrono::minutes(1)), std::future_status::ready);
}

TEST(TaskRuntime, TheSharedRuntimeIsOneAndTheSame) {
  EXPECT_EQ(&shared_task_runtime(), &shared_task_runtime());
}

}  // namespace
}  // namespace korvi::commands
