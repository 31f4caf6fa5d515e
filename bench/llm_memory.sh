#!/usr/bin/env bash
# Peak memory of a whole-book AI run against a service that sends all it may:
# korvi-invoke runs the sensitivity read of a six-section book (six section
# calls and one synthesis) against the fake LLM service on 127.0.0.1, once
# with replies of 1 KiB (the floor) and once with replies just under the
# client's reply cap, and prints each run's peak resident size, their ratio
# and the load average.
#   bench/llm_memory.sh [BUILD_DIR]   (default build/release)
#   REPLY_BYTES=N overrides the size of the large replies.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build/release}
invoke="$build/korvi-invoke"
server="$build/tests/fake-llm-server"
for tool in "$invoke" "$server"; do
  [[ -x "$tool" ]] || { echo "no $tool: build first (scripts/build.sh)" >&2; exit 1; }
done
# The cap less room for the reply's JSON envelope.
large=${REPLY_BYTES:-$(((4 << 20) - 512))}

work=$(mktemp -d)
server_pid=
stop_server() {
  [[ -n "$server_pid" ]] && kill "$server_pid" 2>/dev/null && wait "$server_pid" 2>/dev/null
  server_pid=
}
trap 'stop_server; rm -rf "$work"' EXIT
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" KORVI_KEY_STORE=file
mkdir -p "$HOME"

project=$("$invoke" create_project '{"title":"Memory","authorName":"A"}' | python3 -c 'import json,sys; print(json.load(sys.stdin))')
for n in 2 3 4 5; do
  "$invoke" create_chapter "{\"projectPath\":\"$project\",\"title\":\"Chapter $n\"}" >/dev/null
done

# Peak resident KiB of one sensitivity read against replies of $1 bytes.
peak_kib() {
  rm -f "$work/port"
  "$server" --port-file "$work/port" --reply-bytes "$1" &
  server_pid=$!
  for _ in $(seq 100); do [[ -s "$work/port" ]] && break; sleep 0.05; done
  local port
  port=$(head -n1 "$work/port")
  "$invoke" save_llm_config "{\"config\":{\"provider\":\"custom\",\"apiKey\":\"\",\"model\":\"m\",\"baseUrl\":\"http://127.0.0.1:$port\"}}" >/dev/null
  /usr/bin/time -f '%M' -o "$work/peak" "$invoke" ai_sensitivity_read \
    "{\"projectPath\":\"$project\"}" >"$work/answer" 2>&1 || true
  stop_server
  grep -q '"content"' "$work/answer" || { echo "the run failed: $(head -c 300 "$work/answer")" >&2; exit 1; }
  tail -n1 "$work/peak"
}

floor=$(peak_kib 1024)
hostile=$(peak_kib "$large")
python3 - "$floor" "$hostile" "$large" <<'EOF'
import os, sys
floor, hostile, large = (int(v) for v in sys.argv[1:4])
print(f"sensitivity read, 6 sections + synthesis, peak resident size")
print(f"  replies of 1 KiB (floor):        {floor / 1024:8.1f} MiB")
print(f"  replies of {large / 1048576:.2f} MiB (hostile):  {hostile / 1024:8.1f} MiB")
print(f"  ratio hostile / floor:           {hostile / floor:8.1f}")
print(f"  load average: {' '.join(f'{x:.2f}' for x in os.getloadavg())}")
EOF
