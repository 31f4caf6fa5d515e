#!/usr/bin/env bash
# Builds Korvi: installs what is missing, the page's npm packages from the lock
# file, then the native build (which builds and embeds the page). This is the
# developers' build: every compiler warning fails it.
#   scripts/build.sh [BUILD_DIR] [extra cmake arguments...]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

bash scripts/install-deps.sh
bash scripts/npm-install.sh

build_dir=${1:-build/release}
shift || true
cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKORVI_WERROR=ON "$@" >/dev/null
cmake --build "$build_dir" -j "$(nproc)"
