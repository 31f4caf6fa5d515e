#!/usr/bin/env bash
# Builds Korvi and runs every test: the native tests (also once under
# AddressSanitizer and UndefinedBehaviorSanitizer), the fuzz targets for a
# bounded time, the page's unit tests and the end-to-end tests in a real window.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
jobs=$(nproc)
status=0
step() { printf '\n==== %s\n' "$*"; }

step "build"
bash scripts/build.sh build/release

step "native tests"
ctest --test-dir build/release --output-on-failure -j "$jobs" || status=1

step "native tests under ASan and UBSan"
cmake -S . -B build/asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DKORVI_SANITIZE=ON -DKORVI_BENCH=OFF >/dev/null
cmake --build build/asan -j "$jobs"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir build/asan --output-on-failure -j "$jobs" -LE no-sanitizer || status=1

if compgen -G "fuzz/*.cpp" >/dev/null; then
  step "fuzzing"
  CC=clang CXX=clang++ cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DKORVI_FUZZ=ON -DKORVI_WERROR=OFF >/dev/null
  cmake --build build/fuzz -j "$jobs"
  for target in build/fuzz/fuzz/fuzz_*; do
    [[ -x "$target" ]] || continue
    name=$(basename "$target")
    corpus="build/fuzz/corpus/$name"
    mkdir -p "$corpus"
    seeds="fuzz/seeds/${name#fuzz_}"
    [[ -d "$seeds" ]] || seeds=""
    "$target" -max_total_time="${KORVI_FUZZ_SECONDS:-60}" -timeout=10 -rss_limit_mb=2048 \
      -print_final_stats=1 -artifact_prefix="build/fuzz/" "$corpus" $seeds || status=1
  done
fi

if [[ -f web/package.json ]]; then
  step "page unit tests"
  (cd web && npx vitest run) || status=1
fi

if [[ -x tests/e2e/run.sh ]]; then
  step "end-to-end tests"
  bash tests/e2e/run.sh build/release || status=1
fi

if ((status == 0)); then step "all tests passed"; else step "SOME TESTS FAILED"; fi
exit $status
