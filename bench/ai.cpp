// The AI assistant's offline work on a 100,000-word novel, through the
// command table as the page calls it: the manuscript statistics and the
// consistency estimate (each reads and extracts the whole book).
#include <benchmark/benchmark.h>
#include <string>

#include "base/json_text.hpp"
#include "novel_project.hpp"

namespace {

using korvi::bench::call_on_project;
using korvi::bench::novel_project_in_temp_home;

// Counts one figure of the answer, to show the run read the whole book.
void run(benchmark::State& state, const char* command, const char* figure) {
  std::string answer;
  for (auto _ : state) {
    if (!call_on_project(command, novel_project_in_temp_home(), answer)) {
      state.SkipWithError(answer.c_str());
      return;
    }
    benchmark::DoNotOptimize(answer);
  }
  state.counters[figure] =
      static_cast<double>(korvi::json::parse_json(answer).value().find(figure)->as_u64());
}

void BM_AiManuscriptStats(benchmark::State& state) {
  run(state, "ai_manuscript_stats", "totalWords");
}
void BM_AiEstimateConsistency(benchmark::State& state) {
  run(state, "ai_estimate_consistency", "inputTokens");
}
BENCHMARK(BM_AiManuscriptStats)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AiEstimateConsistency)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
