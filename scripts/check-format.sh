#!/usr/bin/env bash
# Checks that the sources are formatted as .clang-format and .prettierrc.json
# say, without changing any file. With --fix it formats them instead.
#   scripts/check-format.sh [--fix]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
fix=0
[[ "${1:-}" == "--fix" ]] && fix=1
status=0

# Generated sources are written by their generators and left as they are.
mapfile -t cpp < <(git ls-files -- src tests bench fuzz tools | grep -E '\.(cpp|hpp|h)$' |
  grep -v -E '^src/base/unicode/unicode_tables\.cpp$' || true)
if ((${#cpp[@]})); then
  if ((fix)); then
    clang-format -i "${cpp[@]}"
  else
    clang-format --dry-run -Werror "${cpp[@]}" || status=1
  fi
fi

prettier="$root/web/node_modules/.bin/prettier"
if [[ ! -x "$prettier" ]]; then
  echo "check-format: prettier is missing; run bash scripts/npm-install.sh" >&2
  exit 1
fi
if ((fix)); then
  "$prettier" --log-level warn --ignore-path .prettierignore --write web/src tests/e2e
else
  "$prettier" --log-level warn --ignore-path .prettierignore --check web/src tests/e2e || status=1
fi

if ((status)); then echo "check-format: some files are not formatted (scripts/check-format.sh --fix)" >&2; fi
exit $status
