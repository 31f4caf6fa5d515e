// The command layer's own share of a call: finding the row, reading the
// arguments, writing the answer, and handing a background command to its task.
#include <benchmark/benchmark.h>

#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <string>

#include "base/json_text.hpp"
#include "commands/command_table.hpp"
#include "commands/dispatch.hpp"
#include "project/project_creation.hpp"
#include "project/sections.hpp"

namespace {

using korvi::commands::Answer;

korvi::json::Value parse(const std::string& text) { return korvi::json::parse_json(text).value(); }

// A chapter of about `words` words in the editor's document form.
korvi::json::Value chapter_document(int words) {
  std::string text = R"({"type":"doc","content":[)";
  int written = 0;
  while (written < words) {
    if (written) text += ',';
    text += R"({"type":"paragraph","content":[{"type":"text","text":")";
    for (int i = 0; i < 100 && written < words; ++i, ++written) text += "word ";
    text += R"("},{"type":"text","marks":[{"type":"italic"}],"text":"emphasis"}]})";
  }
  text += "]}";
  return parse(text);
}

void BM_FindCommand(benchmark::State& state) {
  const auto& table = korvi::commands::command_table();
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(korvi::commands::find_command(table[i++ % table.size()].name));
  }
}
BENCHMARK(BM_FindCommand);

void BM_UnknownCommand(benchmark::State& state) {
  auto args = korvi::json::Value::object();
  for (auto _ : state) {
    korvi::commands::invoke("no_such_command", args, [](Answer a) { benchmark::DoNotOptimize(a); },
                            {});
  }
}
BENCHMARK(BM_UnknownCommand);

void BM_ArgumentFault(benchmark::State& state) {
  auto args = parse(R"({"projectPath":"/home/a/Korvi/book","id":5})");
  for (auto _ : state) {
    korvi::commands::invoke("get_note", args, [](Answer a) { benchmark::DoNotOptimize(a); }, {});
  }
}
BENCHMARK(BM_ArgumentFault);

// get_word_count reads its `content` as any JSON value: the cost of taking a
// large document through the table.
void BM_WordCountThroughTable(benchmark::State& state) {
  korvi::json::Value args;
  args["content"] = chapter_document(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    korvi::commands::invoke("get_word_count", args, [](Answer a) { benchmark::DoNotOptimize(a); },
                            {});
  }
}
BENCHMARK(BM_WordCountThroughTable)->Arg(10'000)->Unit(benchmark::kMicrosecond);

// A project in a fresh HOME, for the commands that write.
const std::string& bench_project() {
  static const std::string project = [] {
    std::string home =
        (std::filesystem::temp_directory_path() / "korvi-bench-commands-XXXXXX").string();
    if (mkdtemp(home.data()) == nullptr) std::abort();
    setenv("HOME", home.c_str(), 1);
    static const std::string remove_at_exit = home;
    std::atexit([] {
      std::error_code ec;
      std::filesystem::remove_all(remove_at_exit, ec);
    });
    return korvi::project::create_project("Bench Book", "Bench Author", std::nullopt).value();
  }();
  return project;
}

// save_chapter of a 10,000-word chapter through the table, beside the same
// operation called directly: the difference is the command layer's share.
void BM_SaveChapterThroughTable(benchmark::State& state) {
  korvi::json::Value args;
  args["projectPath"] = bench_project();
  args["entryType"] = "chapter";
  args["fileName"] = "01-chapter-one";
  args["content"] = chapter_document(10'000);
  for (auto _ : state) {
    korvi::commands::invoke("save_chapter", args, [](Answer a) { benchmark::DoNotOptimize(a); },
                            {});
  }
}
BENCHMARK(BM_SaveChapterThroughTable)->Unit(benchmark::kMillisecond);

void BM_SaveChapterDirect(benchmark::State& state) {
  const std::string& project = bench_project();
  korvi::json::Value doc = chapter_document(10'000);
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        korvi::project::save_chapter(project, "chapter", "01-chapter-one", doc));
  }
}
BENCHMARK(BM_SaveChapterDirect)->Unit(benchmark::kMillisecond);

// load_chapter answers the document as compact JSON.
void BM_LoadChapterThroughTable(benchmark::State& state) {
  const std::string& project = bench_project();
  (void)korvi::project::save_chapter(project, "chapter", "01-chapter-one",
                                     chapter_document(10'000));
  korvi::json::Value args;
  args["projectPath"] = project;
  args["entryType"] = "chapter";
  args["fileName"] = "01-chapter-one";
  for (auto _ : state) {
    korvi::commands::invoke("load_chapter", args, [](Answer a) { benchmark::DoNotOptimize(a); },
                            {});
  }
}
BENCHMARK(BM_LoadChapterThroughTable)->Unit(benchmark::kMillisecond);

// From the call to the answer of a background command that stops at its
// arguments: starting the task and answering from it.
void BM_BackgroundRoundTrip(benchmark::State& state) {
  auto args = parse(R"({"passage":"It rained."})");
  std::mutex m;
  std::condition_variable cv;
  for (auto _ : state) {
    bool done = false;
    korvi::commands::invoke("ai_realism_check", args,
                            [&](Answer) {
                              std::lock_guard lock(m);
                              done = true;
                              cv.notify_one();
                            },
                            {});
    std::unique_lock lock(m);
    cv.wait(lock, [&] { return done; });
  }
}
BENCHMARK(BM_BackgroundRoundTrip)->Unit(benchmark::kMicrosecond);

// The caller's share only: how long invoke keeps the main thread for a
// background command.
void BM_BackgroundDispatchOnly(benchmark::State& state) {
  auto args = parse(R"({"passage":"It rained."})");
  for (auto _ : state) {
    korvi::commands::invoke("ai_realism_check", args, [](Answer) {}, {});
  }
}
BENCHMARK(BM_BackgroundDispatchOnly)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
