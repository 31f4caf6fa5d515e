#!/usr/bin/env bash
# Runs every end-to-end test (tests/e2e/*.test.mjs) against the built program
# in real windows on a private X server, with node's test runner.
#   tests/e2e/run.sh BUILD_DIR [TEST_FILE...]   (default: every test file)
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build_dir=$(cd "${1:-$root/build/release}" && pwd)
export KORVI_BINARY="$build_dir/korvi"
if [[ ! -x "$KORVI_BINARY" ]]; then
  echo "end-to-end tests: no program at $KORVI_BINARY" >&2
  exit 1
fi
mkdir -p "$root/test-artifacts/e2e"

work=$(mktemp -d)
xvfb_pid=""
cleanup() {
  if [[ -n "$xvfb_pid" ]]; then kill "$xvfb_pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

# Xvfb picks a free display number and writes it to the file.
Xvfb -displayfd 3 -screen 0 1600x1000x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 100); do
  [[ -s "$work/display" ]] && break
  sleep 0.1
done
if [[ ! -s "$work/display" ]]; then
  echo "end-to-end tests: Xvfb did not start" >&2
  cat "$work/xvfb.log" >&2
  exit 1
fi
export DISPLAY=":$(head -n1 "$work/display")"
unset WAYLAND_DISPLAY
export NO_AT_BRIDGE=1
# Software rendering: the virtual screen has no GPU.
export LIBGL_ALWAYS_SOFTWARE=1

cd "$root"
tests=("${@:2}")
((${#tests[@]})) || tests=(tests/e2e/*.test.mjs)
concurrency=${KORVI_E2E_CONCURRENCY:-3}
# A private session bus, as a desktop session would have.
dbus-run-session -- node --test --test-reporter=spec --test-concurrency="$concurrency" \
  --test-timeout=180000 "${tests[@]}"
