// Throughput of the Unicode helpers on chapter-sized text: lower- and
// upper-casing, and a word split by White_Space the way the word count does.
// Target: a 10,000-word chapter in well under 2 ms.
#include <benchmark/benchmark.h>

#include <string>

#include "base/unicode/unicode.hpp"

namespace {

using namespace korvi::unicode;

// About 10,000 words built from a repeated sentence of the given script.
std::string chapter(std::string_view sentence, std::size_t words_per_sentence) {
  std::string text;
  for (std::size_t words = 0; words < 10000; words += words_per_sentence) text += sentence;
  return text;
}

const std::string& english() {
  static const std::string text =
      chapter("The Storm came over the Hills at Dusk, and Mara ran for the Barn. ", 14);
  return text;
}

const std::string& mixed() {
  // Greek with final sigmas, Cyrillic, accented Latin, CJK and an emoji.
  static const std::string text = chapter(
      "\xCE\x9F \xCE\x9A\xCE\x9F\xCE\xA3\xCE\x9C\xCE\x9F\xCE\xA3 \xD0\x9C\xD0\x98\xD0\xA0 "
      "\xC3\x89T\xC3\x89 Stra\xC3\x9F"
      "e \xE6\x9D\xB1\xE4\xBA\xAC \xF0\x9F\x98\x80 ",
      7);
  return text;
}

void BM_ToLowerEnglishChapter(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(to_lower(english()));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * english().size()));
}
BENCHMARK(BM_ToLowerEnglishChapter)->Unit(benchmark::kMicrosecond);

void BM_ToLowerMixedScriptChapter(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(to_lower(mixed()));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * mixed().size()));
}
BENCHMARK(BM_ToLowerMixedScriptChapter)->Unit(benchmark::kMicrosecond);

void BM_ToUpperMixedScriptChapter(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(to_upper(mixed()));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * mixed().size()));
}
BENCHMARK(BM_ToUpperMixedScriptChapter)->Unit(benchmark::kMicrosecond);

void BM_WordSplitEnglishChapter(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(count_words(english()));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * english().size()));
}
BENCHMARK(BM_WordSplitEnglishChapter)->Unit(benchmark::kMicrosecond);

void BM_WordSplitMixedScriptChapter(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(count_words(mixed()));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * mixed().size()));
}
BENCHMARK(BM_WordSplitMixedScriptChapter)->Unit(benchmark::kMicrosecond);

void BM_IsAlphanumericAllCodePoints(benchmark::State& state) {
  for (auto _ : state) {
    std::size_t n = 0;
    for (char32_t cp = 0; cp <= 0x10FFFF; ++cp) n += is_alphanumeric(cp) ? 1 : 0;
    benchmark::DoNotOptimize(n);
  }
}
BENCHMARK(BM_IsAlphanumericAllCodePoints)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
