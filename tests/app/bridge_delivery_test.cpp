// Answers reach the page exactly once and in the order they were sent.
#include <glib.h>
#include <gtest/gtest.h>

#include <mutex>
#include <thread>

#include "app/shell/main_thread_queue.hpp"
#include "app/shell/reply_once.hpp"
#include "commands/answer.hpp"

namespace korvi::app {
namespace {

void run_main_loop_until_idle() {
  while (g_main_context_iteration(nullptr, FALSE)) {
  }
}

TEST(ReplyOnce, KeepsTheFirstAnswerOnly) {
  std::vector<commands::Answer> got;
  auto reply = reply_once("c", [&](commands::Answer a) { got.push_back(a); });
  reply(commands::answer_value(json::Value(1)));
  reply(commands::answer_error("late"));
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].json, "1");
}

TEST(ReplyOnce, AnswersWhenTheCommandDropsItsReply) {
  std::vector<commands::Answer> got;
  {
    auto reply = reply_once("ai_generate_bible", [&](commands::Answer a) { got.push_back(a); });
    auto copy = reply;  // copies share one answer
  }
  ASSERT_EQ(got.size(), 1u);
  EXPECT_FALSE(got[0].ok);
  EXPECT_EQ(got[0].json, "\"Command ai_generate_bible ended without an answer\"");
}

TEST(MainThreadQueue, RunsWorkInPostedOrderFromEveryThread) {
  std::mutex m;
  std::vector<std::string> order;
  auto record = [&](std::string s) {
    return [&, s] {
      std::lock_guard lock(m);
      order.push_back(s);
    };
  };
  // A task sends its event, then its answer, from its own thread; both run
  // later on the main thread in that order.
  std::thread task([&] {
    for (int i = 0; i < 50; ++i) {
      post_to_main_thread(record("event" + std::to_string(i)));
      post_to_main_thread(record("answer" + std::to_string(i)));
    }
  });
  task.join();
  EXPECT_TRUE(order.empty()) << "nothing runs before the main loop does";
  run_main_loop_until_idle();
  ASSERT_EQ(order.size(), 100u);
  for (int i = 0; i < 50; ++i) {
    EXPECT_EQ(order[2 * i], "event" + std::to_string(i));
    EXPECT_EQ(order[2 * i + 1], "answer" + std::to_string(i));
  }
}

TEST(MainThreadQueue, WorkPostedWhileDrainingRunsAfterwards) {
  std::vector<int> order;
  post_to_main_thread([&] {
    order.push_back(1);
    post_to_main_thread([&] { order.push_back(3); });
  });
  post_to_main_thread([&] { order.push_back(2); });
  run_main_loop_until_idle();
  EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
}

}  // namespace
}  // namespace korvi::app
