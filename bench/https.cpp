// What loading and initialising libcurl costs next to one request, to decide
// whether it is done once per process or for every request. The request is
// the smallest there is: a GET on this machine's fake service over plain
// http, so every figure of a real request (DNS, TLS, the service's own time)
// comes on top of it.
#include <benchmark/benchmark.h>
#include <curl/curl.h>
#include <dlfcn.h>

#include <chrono>
#include <cstdio>

#include "net/https_request.hpp"
#include "support/fake_llm_server.hpp"

namespace {

// dlopen, initialise, clean up and dlclose, as a request that loaded the
// library for itself alone would. Measured before anything else loads it, so
// every round loads it from scratch.
bool load_and_unload() {
  void* handle = ::dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL);
  if (!handle) return false;
  auto init = reinterpret_cast<CURLcode (*)(long)>(::dlsym(handle, "curl_global_init"));
  auto cleanup = reinterpret_cast<void (*)()>(::dlsym(handle, "curl_global_cleanup"));
  if (!init || !cleanup) return false;
  init(CURL_GLOBAL_DEFAULT);
  cleanup();
  ::dlclose(handle);
  return true;
}

void BM_LoadLibcurlPerRequest(benchmark::State& state) {
  for (auto _ : state) {
    if (!load_and_unload()) {
      state.SkipWithError("libcurl.so.4 cannot be loaded");
      return;
    }
  }
}

void BM_RequestWithLibcurlLoadedOnce(benchmark::State& state) {
  korvi::testing::FakeLlmServer server;
  server.set_handler([](const korvi::testing::RecordedRequest&) {
    return korvi::testing::FakeReply::json(200, "{}");
  });
  korvi::net::HttpsOptions options;
  options.url = server.base_url() + "/ping";
  options.plain_http = true;
  for (auto _ : state) {
    korvi::net::HttpsOutcome outcome = korvi::net::https_request(options);
    if (outcome.end != korvi::net::HttpsEnd::Answered || outcome.status != 200) {
      state.SkipWithError("the fake service did not answer");
      return;
    }
    benchmark::DoNotOptimize(outcome);
  }
}

BENCHMARK(BM_LoadLibcurlPerRequest)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RequestWithLibcurlLoadedOnce)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  // The first load of a run, with nothing of libcurl or TLS in memory yet.
  const auto start = std::chrono::steady_clock::now();
  const bool loaded = load_and_unload();
  const auto took =
      std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start);
  std::printf("first load and initialisation of libcurl: %s %.0f us\n", loaded ? "" : "(failed)",
              took.count());
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
