#!/usr/bin/env bash
# Installs each npm project's packages exactly as its committed lock file says
# (npm ci), and only when the lock file changed since the last install.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
for dir in "$root/web" "$root/src/export/fonts"; do
  [[ -f "$dir/package-lock.json" ]] || continue
  stamp="$dir/node_modules/.korvi-lock-sum"
  sum=$(sha256sum "$dir/package-lock.json" | cut -d' ' -f1)
  if [[ -f "$stamp" && "$(cat "$stamp")" == "$sum" ]]; then
    continue
  fi
  (cd "$dir" && npm ci --no-audit --no-fund --loglevel=error)
  echo "$sum" > "$stamp"
done
