#!/usr/bin/env bash
# The end of scripts/test.sh, from the runners' logs in LOGDIR: the name of
# every failed test of every runner with the first lines of its message, so
# that a failure can be found again from the end of the output alone, and then
# one line with the counts of every runner together,
#   total: N passed, M failed
# The logs are those test.sh writes (native.log, asan.log, fuzz.log with one
# fuzz_NAME.log per target, format.log, types.log, page.log, e2e.log); a log
# that is missing is a runner that did not run.
#   scripts/test-summary.sh LOGDIR
set -euo pipefail
logs=${1:?usage: test-summary.sh LOGDIR}
plain() { sed 's/\x1b\[[0-9;]*m//g' "$1"; }
# How many lines of a message are shown.
lines=4

# --- the failed tests ---------------------------------------------------------

# CTest, run with --output-on-failure: the names come from "The following
# tests FAILED:", each message from that test's own block of output, from the
# first line that tells what went wrong (a GoogleTest failure, a sanitizer's
# report) or else from the start of the block.
ctest_failures() {
  local runner=$1 log=$2
  plain "$log" | awk -v runner="$runner" -v lines="$lines" '
    function flush() {
      if (current != "") { text[current] = block; start[current] = cause }
      current = ""; block = ""; cause = 0; count = 0
    }
    /^ *[0-9]+\/[0-9]+ Test +#[0-9]+: / {
      flush()
      name = $0
      sub(/^ *[0-9]+\/[0-9]+ Test +#[0-9]+: /, "", name)
      sub(/ +\.*( *\*\*\*[A-Za-z].*| +[A-Z][a-z].*)$/, "", name)
      if ($0 ~ /\*\*\*/) current = name
      next
    }
    /^[0-9]+% tests passed/ { flush(); next }
    /^The following tests FAILED:/ { flush(); listing = 1; next }
    listing && /^[ \t]+[0-9]+ - / {
      line = $0
      sub(/^[ \t]+[0-9]+ - /, "", line)
      failed[++n] = line
      next
    }
    listing && !/^[ \t]/ { listing = 0 }
    current != "" {
      if ($0 ~ /^(Note: Google Test filter|Running main\(\)|\[==========\]|\[----------\]|\[ RUN      \]|\[       OK \]|\[  FAILED  \]|\[  PASSED  \])/) next
      if ($0 ~ /^[ \t]*$/) next
      if (!cause && $0 ~ /(: Failure$|ERROR: [A-Za-z]+Sanitizer|runtime error:|terminate called|Assertion .* failed|Segmentation fault)/) {
        cause = 1; block = ""; count = 0
      }
      if (count < lines) { block = block "    " $0 "\n"; count++ }
    }
    END {
      flush()
      for (i = 1; i <= n; i++) {
        name = failed[i]
        sub(/ \([^()]*\)$/, "", name)
        printf "  %s: %s\n%s", runner, failed[i], text[name]
      }
    }'
}

# libFuzzer: the targets marked failed, each with the report of its own log.
fuzz_failures() {
  local log=$1 name
  grep -E '^fuzz target .*: failed$' "$log" | sed -E 's/^fuzz target (.*): failed$/\1/' |
    while read -r name; do
      echo "  fuzz: $name"
      if [[ -f "$logs/$name.log" ]]; then
        plain "$logs/$name.log" |
          grep -E '(ERROR: |SUMMARY: |runtime error:|Test unit written to|^MS: )' |
          head -n "$lines" | sed 's/^/    /'
      fi
    done
}

# clang-format and prettier: the files that are not formatted.
format_failures() {
  local log=$1
  grep -q '^formatting: failed$' "$log" || return 0
  echo "  formatting: files not formatted (scripts/check-format.sh --fix)"
  plain "$log" | sed -nE \
    -e 's/^([^ :]+):[0-9]+:[0-9]+: (error|warning): code should be clang-formatted.*/\1/p' \
    -e 's/^\[warn\] ([^ ]+)$/\1/p' |
    awk '!seen[$0]++' | head -n "$lines" | sed 's/^/    /'
}

# tsc: every error, "file(line,col): error TS...".
type_failures() {
  local log=$1
  plain "$log" | grep -E 'error TS[0-9]+' | head -n "$lines" | sed 's/^/  type check: /'
  local more
  more=$(($(plain "$log" | grep -cE 'error TS[0-9]+' || true) - lines))
  if ((more > 0)); then echo "  type check: ... and $more more"; fi
}

# Vitest: each " FAIL  file > suite > test" of its failure report with the
# lines after it, and each unhandled error with the file line it names.
page_failures() {
  local log=$1
  plain "$log" | awk -v lines="$lines" '
    function flush() {
      if (title != "") printf "  vitest: %s%s\n%s", title, where, block
      title = ""; where = ""; block = ""; count = 0
    }
    /^ *FAIL  / { flush(); title = $0; sub(/^ *FAIL  +/, "", title); taking = 1; next }
    /Unhandled (Error|Rejection)s? / && !/Unhandled Errors / {
      flush(); title = $0
      gsub(/[^A-Za-z ]/, "", title); gsub(/^ +| +$/, "", title)
      title = tolower(title); taking = 1; unhandled = 1
      next
    }
    /^⎯/ { if (title != "") flush(); taking = 0; next }
    taking && /^ *❯ / {
      if (unhandled && where == "") { w = $0; sub(/^ *❯ +/, "", w); where = " (" w ")" }
      taking = 0; unhandled = 0
      next
    }
    taking && !/^[ \t]*$/ && !/^(- Expected|\+ Received)$/ {
      if (count < lines) { block = block "    " $0 "\n"; count++ }
    }
    END { flush() }'
}

# node --test with its spec reporter: the "failing tests:" section at its end,
# each "test at FILE:LINE:COL" and "✖ name" with the first lines of the
# message (stack lines left out).
e2e_failures() {
  local log=$1
  plain "$log" | awk -v lines="$lines" '
    function flush() {
      if (title != "") printf "  e2e: %s (%s)\n%s", title, where, block
      title = ""; where = ""; block = ""; count = 0; done = 0
    }
    /^✖ failing tests:/ { section = 1; next }
    !section { next }
    /^test at / { flush(); where = $0; sub(/^test at /, "", where); next }
    /^✖ / && title == "" {
      title = $0; sub(/^✖ /, "", title); sub(/ \([0-9.]+m?s\)$/, "", title)
      next
    }
    # The message ends where its stack begins.
    title != "" && /^ +at / { done = 1 }
    title != "" && !done && !/^[ \t]*$/ {
      line = $0; sub(/^  /, "", line)
      if (count < lines) { block = block "    " line "\n"; count++ }
    }
    END { flush() }'
}

failures=$(
  if [[ -f "$logs/native.log" ]]; then ctest_failures native "$logs/native.log"; fi
  if [[ -f "$logs/asan.log" ]]; then ctest_failures "ASan/UBSan" "$logs/asan.log"; fi
  if [[ -f "$logs/fuzz.log" ]]; then fuzz_failures "$logs/fuzz.log"; fi
  if [[ -f "$logs/format.log" ]]; then format_failures "$logs/format.log"; fi
  if [[ -f "$logs/types.log" ]]; then type_failures "$logs/types.log"; fi
  if [[ -f "$logs/page.log" ]]; then page_failures "$logs/page.log"; fi
  if [[ -f "$logs/e2e.log" ]]; then e2e_failures "$logs/e2e.log"; fi
)
if [[ -n "$failures" ]]; then
  echo
  echo "failed tests:"
  printf '%s\n' "$failures"
fi

# --- the counts ---------------------------------------------------------------

passed=0
failed=0
add() { passed=$((passed + ${1:-0})); failed=$((failed + ${2:-0})); }
for log in "$logs/native.log" "$logs/asan.log"; do
  [[ -f "$log" ]] || continue
  line=$(grep -E 'tests passed, [0-9]+ tests failed out of [0-9]+' "$log" | tail -n1 || true)
  if [[ -n "$line" ]]; then
    bad=$(sed -E 's/.* ([0-9]+) tests failed out of ([0-9]+).*/\1/' <<<"$line")
    all=$(sed -E 's/.* ([0-9]+) tests failed out of ([0-9]+).*/\2/' <<<"$line")
    add $((all - bad)) "$bad"
  fi
done
if [[ -f "$logs/fuzz.log" ]]; then
  add "$(grep -c ': passed$' "$logs/fuzz.log" || true)" "$(grep -c ': failed$' "$logs/fuzz.log" || true)"
fi
if [[ -f "$logs/page.log" ]]; then
  line=$(plain "$logs/page.log" | grep -E '^ *Tests +' | tail -n1 || true)
  add "$(grep -oE '[0-9]+ passed' <<<"$line" | grep -oE '[0-9]+' || true)" \
      "$(grep -oE '[0-9]+ failed' <<<"$line" | grep -oE '[0-9]+' || true)"
  # Errors outside any test (an unhandled rejection, a timer after teardown)
  # fail the run too, so they count as failures here.
  add 0 "$(plain "$logs/page.log" | grep -E '^ *Errors +[0-9]+ error' | tail -n1 | grep -oE '[0-9]+' | head -n1 || true)"
fi
if [[ -f "$logs/format.log" ]]; then
  if grep -q '^formatting: failed$' "$logs/format.log"; then add 0 1; else add 1 0; fi
fi
if [[ -f "$logs/types.log" ]]; then
  if grep -qE 'error TS[0-9]+' "$logs/types.log"; then add 0 1; else add 1 0; fi
fi
if [[ -f "$logs/e2e.log" ]]; then
  add "$(plain "$logs/e2e.log" | grep -E '^ℹ pass [0-9]+' | tail -n1 | grep -oE '[0-9]+' || true)" \
      "$(plain "$logs/e2e.log" | grep -E '^ℹ fail [0-9]+' | tail -n1 | grep -oE '[0-9]+' || true)"
fi
echo "total: $passed passed, $failed failed"
