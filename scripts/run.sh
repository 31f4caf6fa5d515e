#!/usr/bin/env bash
# Builds Korvi and starts it.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/build.sh" build/release
exec "$root/build/release/korvi" "$@"
