// Background commands: read their arguments and do their work in a task,
// answer exactly once (also when the work throws), send their events before
// their answer, and run beside each other.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <latch>
#include <memory>
#include <stdexcept>
#include <thread>

#include "commands/answer.hpp"
#include "commands/command_row.hpp"
#include "commands/command_runner.hpp"
#include "commands/command_table.hpp"
#include "commands/progress_events.hpp"
#include "commands/support/call.hpp"
#include "commands/task_runtime.hpp"

namespace korvi::commands {
namespace {

using testing::call;
using testing::call_row;
using testing::error_text;

// A stand-in for a multi-step AI command: three progress events, then its
// result.
CommandRow progress_task() {
  // The row is built here and is not looked up in the command table, so tests hand it to call_row
  // directly. Its one argument is read before the lambda is called, which lets the same row serve
  // the success test and the argument fault test.
  return task_row_with_events(
      "progress_probe",
      [](const EventSink& events, const std::string& project_path) -> Result<std::string> {
        // Steps count from 1, so the last event reads step 3 of total 3. The quotes in the message
        // are there to show that the event's JSON escapes them.
        for (std::uint32_t step = 1; step <= 3; ++step)
          send_ai_progress(events, AiProgress{step, 3, "Reading \"One\""});
        // Echoing the path proves that the argument reached the work and was not merely accepted.
        return "done with " + project_path;
      },
      StringArg{"projectPath"});
}

TEST(BackgroundCommands, EventsReachTheCallerBeforeTheAnswer) {
  TaskRuntime runtime;
  auto outcome = call_row(progress_task(), R"({"projectPath":"/p"})", &runtime);
  EXPECT_TRUE(outcome.answer.ok);
  EXPECT_EQ(outcome.answer.json, R"("done with /p")");
  // The whole sequence is compared, so a late event, a lost one or a second recorded answer fails
  // the test as surely as a wrong order.
  const std::vector<std::string> order = {"event:ai-progress", "event:ai-progress",
                                          "event:ai-progress", "answer"};
  EXPECT_EQ(outcome.order, order);
  // A fatal check, because the next lines index the third event and would read past the end of a
  // shorter list.
  ASSERT_EQ(outcome.events.size(), 3u);
  EXPECT_EQ(outcome.events[2].first, "ai-progress");
  EXPECT_EQ(outcome.events[2].second, R"({"step":3,"total":3,"message":"Reading \"One\""})");
  EXPECT_NE(outcome.answer_thread, std::this_thread::get_id())
      << "a background command ran on the caller's thread";
}

TEST(BackgroundCommands, AProgressEventThatCannotBeDeliveredDoesNotStopTheWork) {
  TaskRuntime runtime;
  CommandRow row =
      task_row_with_events("undeliverable", [](const EventSink&) -> Result<std::string> {
        // The sink handed to the work is ignored. This one throws on each delivery, and the
        // exception must stay inside send_ai_progress: if it escaped, the answer would be a
        // failure text and not "finished".
        EventSink broken = [](const std::string&, const std::string&) {
          throw std::runtime_error("page gone");
        };
        send_ai_progress(broken, AiProgress{1, 1, "m"});
        // An empty std::function throws std::bad_function_call when called, so a missing sink is a
        // second way for delivery to fail.
        send_ai_progress(EventSink{}, AiProgress{1, 1, "m"});
        return std::string("finished");
      });
  EXPECT_EQ(call_row(row, "{}", &runtime).answer.json, R"("finished")");
}

TEST(BackgroundCommands, AnArgumentFaultIsAnsweredFromTheTaskWithoutWork) {
  TaskRuntime runtime;
  // The key is present but null, so the fault is one of type and not a missing key.
  auto outcome = call_row(progress_task(), R"({"projectPath":null})", &runtime);
  EXPECT_EQ(error_text(outcome.answer),
            "invalid args `projectPath` for command `progress_probe`: invalid type: null, expected "
            "a string");
  // The work sends its first event at once, so an empty list shows that it was never entered.
  EXPECT_TRUE(outcome.events.empty());
  EXPECT_NE(outcome.answer_thread, std::this_thread::get_id());
}

TEST(BackgroundCommands, AWorkThatThrowsIsStillAnswered) {
  // One runtime serves all the cases in turn, so a throw must also leave it able to run the next
  // task.
  TaskRuntime runtime;
  struct ThrowCase {
    CommandRow row;
    const char* text;
  };
  // A std::exception has its what() text added after a colon. Anything else, such as the thrown
  // int 3, has no text to add, so the message stops at "unexpectedly". The third case throws after
  // an event has already gone out.
  const ThrowCase cases[] = {
      {task_row("throws_std", []() -> Status { throw std::runtime_error("out of cheese"); }),
       "Command throws_std failed unexpectedly: out of cheese"},
      {task_row("throws_other", []() -> Status { throw 3; }),
       "Command throws_other failed unexpectedly"},
      {task_row_with_events("throws_after_event",
                            [](const EventSink& events) -> Status {
                              events("ai-progress", "{}");
                              throw std::logic_error("halfway");
                            }),
       "Command throws_after_event failed unexpectedly: halfway"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.row.name);
    auto outcome = call_row(c.row, "{}", &runtime);
    EXPECT_EQ(error_text(outcome.answer), c.text);
    // In the third case an event is recorded first, so the answer has to follow it even though the
    // work broke off halfway.
    EXPECT_EQ(outcome.order.back(), "answer");
  }
}

TEST(BackgroundCommands, TwoTasksRunAtOnceAndBothAnswer) {
  // Both tasks are blocked at the same moment, so the upper limit must be at least 2 here. A
  // runtime that ran them one after the other would hang this test, not fail it.
  TaskRuntime runtime(TaskRuntimeOptions{.keep_threads = 1, .max_threads = 8});
  // Each task waits until the other has started: both answer only if they
  // really run at the same time.
  auto both_started = std::make_shared<std::latch>(2);
  // The lambda holds the latch by shared pointer, so the latch lives as long as any copy of the
  // row's work does.
  CommandRow row = task_row(
      "meeting",
      [both_started](const std::string& who) -> Result<std::string> {
        // The latch starts at 2. The first task takes it to 1 and waits; the second takes it to 0,
        // which releases both.
        both_started->arrive_and_wait();
        return who;
      },
      StringArg{"who"});
  std::optional<testing::Outcome> first;
  // call_row returns only with an outcome, so a second calling thread is needed to have two calls
  // under way. The row is shared by reference and must outlive the join.
  std::thread other([&] { first = call_row(row, R"({"who":"first"})", &runtime); });
  auto second = call_row(row, R"({"who":"second"})", &runtime);
  // The join comes before first is read: it is written on the other thread without a lock, and the
  // join is what makes that write visible here.
  other.join();
  ASSERT_TRUE(first.has_value());
  EXPECT_EQ(first->answer.json, R"("first")");
  EXPECT_EQ(second.answer.json, R"("second")");
}

// The work of a plugin (the updater's) runs the same way: its answer goes to
// the reply once, straight from the worker, which is what lets the reply
// alone take it to the main thread.
TEST(BackgroundCommands, WorkOfItsOwnIsAnsweredOnceFromTheWorker) {
  std::atomic<int> answers{0};
  // This and the answer below are plain variables written on the worker. They may be read only
  // after the inner block ends, when the runtime has waited for its task.
  std::thread::id answered_on;
  Answer answer;
  {
    // The runtime is declared inside the block, so it is destroyed before the variables that the
    // reply captures by reference.
    TaskRuntime runtime;
    answer_in_background([] { return answer_success(R"("fetched")"); },
                         [&](Answer a) {
                           answered_on = std::this_thread::get_id();
                           answer = a;
                           ++answers;
                         },
                         &runtime);
  }  // the runtime waits for its task
  EXPECT_EQ(answers, 1);
  EXPECT_NE(answered_on, std::this_thread::get_id());
  EXPECT_TRUE(answer.ok);
  EXPECT_EQ(answer.json, R"("fetched")");
}

TEST(BackgroundCommands, TheTenAiCommandsRunAsTasks) {
  const std::vector<std::string_view> plain = {"ai_realism_check", "ai_generate_blurb",
                                               "ai_generate_keywords", "ai_generate_categories",
                                               "ai_comp_titles"};
  const std::vector<std::string_view> with_events = {"ai_generate_blurb_from_manuscript",
                                                     "ai_sensitivity_read", "ai_consistency_check",
                                                     "ai_generate_bible", "ai_generate_timeline"};
  // A fatal check comes first in both loops because the next line dereferences the row.
  for (auto name : plain) {
    ASSERT_NE(find_command(name), nullptr) << name;
    EXPECT_EQ(find_command(name)->runs, Runs::Task) << name;
  }
  for (auto name : with_events) {
    ASSERT_NE(find_command(name), nullptr) << name;
    EXPECT_EQ(find_command(name)->runs, Runs::TaskWithEvents) << name;
  }
  std::size_t tasks = 0;
  // Each comparison adds 0 or 1. With five plain names and five with events checked above, a total
  // of 10 means that no other row runs away from the main thread.
  for (const auto& row : command_table()) tasks += row.runs != Runs::Main;
  EXPECT_EQ(tasks, 10u);
}

TEST(BackgroundCommands, AiCommandsReadTheirArgumentsInTheTask) {
  struct AiCase {
    const char* name;
    const char* args;
    const char* text;
  };
  // One fault is reported per call, and its key shows how far reading got. A projectPath of 3 is
  // refused as the wrong type, while a null projectPath is accepted by ai_generate_keywords, so
  // its error names the missing genre.
  const AiCase cases[] = {
      {"ai_realism_check", R"({"passage":"It rained."})",
       "invalid args `question` for command `ai_realism_check`: command ai_realism_check missing "
       "required key "
       "question"},
      {"ai_comp_titles", R"({"projectPath":3,"blurb":"b"})",
       "invalid args `projectPath` for command `ai_comp_titles`: invalid type: integer `3`, "
       "expected a string"},
      {"ai_generate_keywords", R"({"projectPath":null,"blurb":"b"})",
       "invalid args `genre` for command `ai_generate_keywords`: command ai_generate_keywords "
       "missing required key "
       "genre"},
      {"ai_sensitivity_read", R"({})",
       "invalid args `projectPath` for command `ai_sensitivity_read`: command ai_sensitivity_read "
       "missing required "
       "key projectPath"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto outcome = call(c.name, c.args);
    EXPECT_EQ(error_text(outcome.answer), c.text);
    EXPECT_TRUE(outcome.events.empty());
    // The fault is answered from another thread, so the arguments were read there too and not
    // before the task was started.
    EXPECT_NE(outcome.answer_thread, std::this_thread::get_id());
  }
}

}  // namespace
}  // namespace korvi::commands
