#!/usr/bin/env bash
# The end of scripts/test.sh on runners' logs kept as fixtures: a run in which
# a test of every runner failed (real logs of each runner, made to fail on
# purpose) names each failed test with the first lines of its message above
# the total line; a run that passed names none.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
fixtures="$root/tests/scripts/fixtures"
status=0
for run in failed-run passed-run; do
  if ! diff -u "$fixtures/$run.expected" <(bash "$root/scripts/test-summary.sh" "$fixtures/$run"); then
    echo "test-summary: the summary of $run differs from $run.expected" >&2
    status=1
  fi
done
exit $status
