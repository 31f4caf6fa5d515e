// The project store's hot paths: the library listing, saving and counting a
// long chapter, and opening a project. Each runs in a fresh temporary HOME.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <stdlib.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include "base/files.hpp"
#include "base/json_text.hpp"
#include "model/document.hpp"
#include "model/manifest.hpp"
#include "project/library.hpp"
#include "project/manifest_access.hpp"
#include "project/project_creation.hpp"
#include "project/section_documents.hpp"
#include "project/sections.hpp"
#include "project/word_count.hpp"

namespace {

namespace fs = std::filesystem;

// A temporary HOME for the whole run, removed at exit. The path lives to the
// end: the exit handler, registered before the path was made, runs after the
// static objects are destroyed, and with a destroyed path it removed nothing.
const fs::path& bench_home() {
  static const fs::path* const home = [] {
    std::string pattern = (fs::temp_directory_path() / "korvi-bench-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) std::abort();
    ::setenv("HOME", pattern.c_str(), 1);
    std::atexit([] {
      std::error_code ec;
      fs::remove_all(bench_home(), ec);
    });
    return new fs::path(pattern);
  }();
  return *home;
}

// A chapter of `words` words in paragraphs of 25, each ending in an italic run.
korvi::json::Value chapter_document(int words) {
  using korvi::json::Array;
  using korvi::json::Value;
  const char* vocabulary[] = {
      "the",  "storm",  "rolled", "over",     "harbour",   "and", "Ann",  "watched",
      "from", "window", "while",  "lanterns", "flickered", "in",  "rain", "\u00E9t\u00E9"};
  Value italic_mark;
  italic_mark["type"] = Value("italic");
  Array blocks;
  int written = 0;
  while (written < words) {
    std::string text;
    for (int i = 0; i < 25 && written < words; ++i, ++written) {
      if (!text.empty()) text += ' ';
      text += vocabulary[(written * 7) % 16];
    }
    Value italic = korvi::document::text_node(" again,");
    italic["marks"] = Value(Array{italic_mark});
    Value paragraph;
    paragraph["type"] = Value("paragraph");
    paragraph["content"] = Value(Array{korvi::document::text_node(text), italic});
    blocks.push_back(std::move(paragraph));
  }
  return korvi::project::doc_node(std::move(blocks));
}

void fill_library(int projects) {
  const fs::path library = bench_home() / ".korvi" / "projects";
  if (fs::exists(library / ("book-" + std::to_string(projects - 1)))) return;
  for (int i = 0; i < projects; ++i) {
    korvi::ProjectManifest m;
    m.version = "1.0";
    m.title = "Book " + std::to_string(i);
    m.author.name = "Ann Lee";
    for (int c = 0; c < 20; ++c) {
      m.spine.push_back({korvi::SpineEntryType::Chapter, "c" + std::to_string(c),
                         "Chapter " + std::to_string(c)});
    }
    m.created = "2025-01-01T00:00:00+00:00";
    m.modified = "2025-01-" + std::to_string(10 + i % 20) + "T00:00:00+00:00";
    const fs::path folder = library / ("book-" + std::to_string(i));
    fs::create_directories(folder);
    std::ofstream(folder / "korvi.json") << korvi::to_pretty_json(m);
  }
}

std::string bench_project() {
  static const std::string path = [] {
    auto made =
        korvi::project::create_project("Bench Book", "Ann", (bench_home() / "bench-book").string());
    if (!made.ok()) std::abort();
    return made.value();
  }();
  return path;
}

// A library of 1,000 and then 10,000 books: the larger adds to the same folder.
void BM_ListProjects(benchmark::State& state) {
  const auto books = static_cast<int>(state.range(0));
  bench_home();
  fill_library(books);
  for (auto _ : state) {
    auto listed = korvi::project::list_projects();
    if (!listed.ok() || listed->size() != static_cast<std::size_t>(books)) {
      state.SkipWithError("listing failed");
    }
    benchmark::DoNotOptimize(listed);
  }
}
BENCHMARK(BM_ListProjects)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_SaveChapter10000Words(benchmark::State& state) {
  const std::string project = bench_project();
  const auto doc = chapter_document(10000);
  for (auto _ : state) {
    auto saved = korvi::project::save_chapter(project, "chapter", "01-chapter-one", doc);
    if (!saved.ok()) state.SkipWithError(saved.error().c_str());
  }
}
BENCHMARK(BM_SaveChapter10000Words)->Unit(benchmark::kMillisecond);

// The floor of a durable save: what any program must do to replace one file
// so that it survives a power cut once the call returns. The bytes go to a
// temporary in the target's folder, flushed, renamed over the target, and the
// folder flushed.
bool durable_replace(const fs::path& target, std::string_view bytes) {
  const fs::path temporary = target.parent_path() / ".floor-temporary";
  const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  bool ok = korvi::write_to_descriptor(fd, bytes).ok() && ::fsync(fd) == 0;
  ok = ::close(fd) == 0 && ok;
  ok = ok && ::rename(temporary.c_str(), target.c_str()) == 0;
  const int folder = ::open(target.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  ok = ok && folder >= 0 && ::fsync(folder) == 0;
  if (folder >= 0) ::close(folder);
  return ok;
}

double thread_cpu_seconds() {
  timespec now{};
  ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// save_chapter beside its floor at 1,000, 10,000 and 100,000 words: the
// floor does the same durable work with bytes made beforehand, the section's
// pretty text into the chapters folder and the manifest's into the project
// folder, each by durable_replace. The two alternate within each iteration,
// taking turns at going first, so that a disk shared with other work weighs
// on both alike. The time is the save's; `floor_ms` the floor's, `x_floor`
// their ratio, and `cpu_ms`/`floor_cpu_ms` the processor time of each.
void BM_SaveChapter(benchmark::State& state) {
  using Clock = std::chrono::steady_clock;
  const std::string project = bench_project();
  const auto doc = chapter_document(static_cast<int>(state.range(0)));
  const std::string text = korvi::json::json_to_pretty_string(doc);
  auto manifest = korvi::project::open_project(project);
  if (!manifest.ok()) {
    state.SkipWithError(manifest.error().c_str());
    return;
  }
  const std::string manifest_text = korvi::to_pretty_json(manifest.value());
  const fs::path floor_section = fs::path(project) / "chapters" / "floor.json";
  const fs::path floor_manifest = fs::path(project) / "floor-korvi.json";
  std::chrono::duration<double> saving{0};
  std::chrono::duration<double> flooring{0};
  double saving_cpu = 0;
  double flooring_cpu = 0;
  bool save_first = true;
  for (auto _ : state) {
    const auto save = [&] {
      const double cpu = thread_cpu_seconds();
      const auto start = Clock::now();
      auto saved = korvi::project::save_chapter(project, "chapter", "01-chapter-one", doc);
      const auto took = Clock::now() - start;
      saving_cpu += thread_cpu_seconds() - cpu;
      if (!saved.ok()) state.SkipWithError(saved.error().c_str());
      saving += took;
      return took;
    };
    const auto floor = [&] {
      const double cpu = thread_cpu_seconds();
      const auto start = Clock::now();
      const bool ok =
          durable_replace(floor_section, text) && durable_replace(floor_manifest, manifest_text);
      flooring += Clock::now() - start;
      flooring_cpu += thread_cpu_seconds() - cpu;
      if (!ok) state.SkipWithError("the floor's write failed");
    };
    std::chrono::duration<double> took{0};
    if (save_first) {
      took = save();
      floor();
    } else {
      floor();
      took = save();
    }
    save_first = !save_first;
    state.SetIterationTime(took.count());
  }
  const auto n = static_cast<double>(state.iterations());
  state.counters["floor_ms"] = flooring.count() * 1e3 / n;
  state.counters["x_floor"] = saving.count() / flooring.count();
  state.counters["cpu_ms"] = saving_cpu * 1e3 / n;
  state.counters["floor_cpu_ms"] = flooring_cpu * 1e3 / n;
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_SaveChapter)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();

// The pretty text alone, by which a save's own work grows with the chapter.
void BM_ChapterPrettyText(benchmark::State& state) {
  const auto doc = chapter_document(static_cast<int>(state.range(0)));
  std::size_t size = 0;
  for (auto _ : state) {
    std::string text = korvi::json::json_to_pretty_string(doc);
    size = text.size();
    benchmark::DoNotOptimize(text);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * size));
}
BENCHMARK(BM_ChapterPrettyText)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

// The same save on a memory file system (/dev/shm), where a flush costs
// nothing: the share of the work that is the store's own.
void BM_SaveChapter10000WordsInMemory(benchmark::State& state) {
  std::string pattern = "/dev/shm/korvi-bench-XXXXXX";
  if (!::mkdtemp(pattern.data())) {
    state.SkipWithError("no /dev/shm");
    return;
  }
  auto made = korvi::project::create_project("Bench Book", "Ann", pattern + "/book");
  if (!made.ok()) {
    state.SkipWithError(made.error().c_str());
    return;
  }
  const auto doc = chapter_document(10000);
  for (auto _ : state) {
    auto saved = korvi::project::save_chapter(made.value(), "chapter", "01-chapter-one", doc);
    if (!saved.ok()) state.SkipWithError(saved.error().c_str());
  }
  std::error_code ec;
  fs::remove_all(pattern, ec);
}
BENCHMARK(BM_SaveChapter10000WordsInMemory)->Unit(benchmark::kMillisecond);

// What the same bytes cost written in place without a flush to the disk, to
// show the share of the two fsyncs in a save.
void BM_PlainWriteOfTheSameChapterForComparison(benchmark::State& state) {
  const std::string text = korvi::json::json_to_pretty_string(chapter_document(10000));
  const fs::path target = fs::path(bench_project()) / "chapters" / "plain.json";
  for (auto _ : state) {
    std::ofstream out(target, std::ios::binary | std::ios::trunc);
    out << text;
  }
}
BENCHMARK(BM_PlainWriteOfTheSameChapterForComparison)->Unit(benchmark::kMillisecond);

void BM_GetWordCount10000Words(benchmark::State& state) {
  const auto doc = chapter_document(10000);
  for (auto _ : state) {
    auto stats = korvi::project::get_word_count(doc);
    benchmark::DoNotOptimize(stats);
  }
}
BENCHMARK(BM_GetWordCount10000Words)->Unit(benchmark::kMicrosecond);

void BM_OpenProject(benchmark::State& state) {
  const std::string project = bench_project();
  for (auto _ : state) {
    auto opened = korvi::project::open_project(project);
    if (!opened.ok()) state.SkipWithError(opened.error().c_str());
    benchmark::DoNotOptimize(opened);
  }
}
BENCHMARK(BM_OpenProject)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
