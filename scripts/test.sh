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

# Every runner's output is kept, so that the end can name each failed test and
# add up the counts (scripts/test-summary.sh).
logs=build/test-logs
mkdir -p "$logs"

step "build"
bash scripts/build.sh build/release

step "native tests"
ctest --test-dir build/release --output-on-failure -j "$jobs" 2>&1 | tee "$logs/native.log" || status=1

step "native tests under ASan and UBSan"
cmake -S . -B build/asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DKORVI_SANITIZE=ON -DKORVI_BENCH=OFF -DKORVI_WERROR=ON >/dev/null
cmake --build build/asan -j "$jobs"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 LSAN_OPTIONS=suppressions="$PWD/tests/lsan.supp" \
  ctest --test-dir build/asan --output-on-failure -j "$jobs" -LE no-sanitizer 2>&1 | tee "$logs/asan.log" || status=1

if compgen -G "fuzz/*.cpp" >/dev/null; then
  step "fuzzing"
  CC=clang CXX=clang++ cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DKORVI_FUZZ=ON -DKORVI_WERROR=OFF >/dev/null
  cmake --build build/fuzz -j "$jobs"
  : > "$logs/fuzz.log"
  # Each target runs KORVI_FUZZ_SECONDS (default 40 s) on a core of its own,
  # all at once, so the step takes about that long whatever their number.
  pids=()
  names=()
  for target in build/fuzz/fuzz/fuzz_*; do
    [[ -x "$target" ]] || continue
    name=$(basename "$target")
    corpus="build/fuzz/corpus/$name"
    mkdir -p "$corpus"
    seeds="fuzz/seeds/${name#fuzz_}"
    [[ -d "$seeds" ]] || seeds=""
    "$target" -max_total_time="${KORVI_FUZZ_SECONDS:-40}" -timeout=10 -rss_limit_mb=2048 \
      -print_final_stats=1 -artifact_prefix="build/fuzz/$name-" "$corpus" $seeds \
      > "$logs/$name.log" 2>&1 &
    pids+=("$!")
    names+=("$name")
  done
  for i in "${!pids[@]}"; do
    if wait "${pids[$i]}"; then
      echo "fuzz target ${names[$i]}: passed" >> "$logs/fuzz.log"
    else
      echo "fuzz target ${names[$i]}: failed" >> "$logs/fuzz.log"
      tail -n 40 "$logs/${names[$i]}.log"
      status=1
    fi
  done
  cat "$logs/fuzz.log"
fi

step "formatting"
# One check: the C++ sources as .clang-format says, the page and end-to-end
# scripts as .prettierrc.json says (scripts/check-format.sh --fix formats).
bash scripts/check-format.sh 2>&1 | tee "$logs/format.log" || { status=1; echo "formatting: failed" >> "$logs/format.log"; }

if [[ -f web/package.json ]]; then
  step "page type check"
  # tsc reports each error as "file(line,col): error TS...", counted below.
  (cd web && npx --no-install tsc --noEmit -p tsconfig.json) 2>&1 | tee "$logs/types.log" || status=1

  step "page unit tests"
  (cd web && npx vitest run) 2>&1 | tee "$logs/page.log" || status=1
fi

if [[ -x tests/e2e/run.sh ]]; then
  step "end-to-end tests"
  bash tests/e2e/run.sh build/release 2>&1 | tee "$logs/e2e.log" || status=1
fi

if ((status == 0)); then step "all tests passed"; else step "SOME TESTS FAILED"; fi
# The name and first message lines of every failed test of every runner,
# then one line with the counts of every runner together.
bash scripts/test-summary.sh "$logs"
exit $status
