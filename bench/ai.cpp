// The AI assistant's offline work on a 100,000-word novel, through the
// command table as the page calls it: the manuscript statistics and the
// consistency estimate (each reads and extracts the whole book).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "base/json_text.hpp"
#include "commands/dispatch.hpp"
#include "novel_project.hpp"

namespace {

namespace fs = std::filesystem;

const fs::path& novel_project() {
  static const fs::path project = [] {
    char tmpl[] = "/tmp/korvi-bench-ai-XXXXXX";
    const fs::path root = ::mkdtemp(tmpl);
    ::setenv("HOME", (root / "home").c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (root / "config").c_str(), 1);
    ::setenv("KORVI_KEY_STORE", "file", 1);
    return korvi::bench::write_project(root, korvi::bench::make_novel());
  }();
  return project;
}

void run(benchmark::State& state, const char* command) {
  korvi::json::Value args;
  args["projectPath"] = novel_project().string();
  std::uint64_t words = 0;
  for (auto _ : state) {
    bool ok = false;
    std::string answer;
    korvi::commands::invoke(command, args, [&](korvi::commands::Answer a) { ok = a.ok; answer = std::move(a.json); },
                            nullptr);
    if (!ok) {
      state.SkipWithError(answer.c_str());
      return;
    }
    benchmark::DoNotOptimize(answer);
    if (words == 0) {
      auto v = korvi::json::parse_json(answer).value();
      if (const auto* w = v.find("totalWords")) words = w->as_u64();
      if (const auto* t = v.find("inputTokens")) words = t->as_u64();
    }
  }
  state.counters[std::string(command) == "ai_manuscript_stats" ? "words" : "inputTokens"] =
      static_cast<double>(words);
}

void BM_AiManuscriptStats(benchmark::State& state) { run(state, "ai_manuscript_stats"); }
void BM_AiEstimateConsistency(benchmark::State& state) { run(state, "ai_estimate_consistency"); }
BENCHMARK(BM_AiManuscriptStats)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AiEstimateConsistency)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
