#!/usr/bin/env bash
# Times Korvi's export of the 100,000-word benchmark novel against pandoc
# (EPUB, from Markdown of the same text) and WeasyPrint (PDF, from HTML of
# the same text) in one run on this machine, and prints the ratios.
#   bench/export_compare.sh [BUILD_DIR]   (default build/release)
# pandoc and weasyprint are installed with apt-get when missing; they serve
# this comparison only.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build/release}
bench="$build/bench/bench_export"
[[ -x "$bench" ]] || { echo "no $bench: build first (scripts/build.sh)" >&2; exit 1; }

missing=()
command -v pandoc >/dev/null || missing+=(pandoc)
command -v weasyprint >/dev/null || missing+=(weasyprint)
command -v bc >/dev/null || missing+=(bc)
if ((${#missing[@]})); then
  SUDO=""
  [[ $(id -u) -ne 0 ]] && SUDO="sudo"
  $SUDO env DEBIAN_FRONTEND=noninteractive apt-get update -q >/dev/null
  $SUDO env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}" >/dev/null
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$bench" --write-manuscript "$work" >/dev/null

# Best of three wall-clock runs, in seconds.
best_of_three() {
  local best="" t start end
  for _ in 1 2 3; do
    start=$(date +%s.%N)
    "$@" >/dev/null 2>&1
    end=$(date +%s.%N)
    t=$(echo "$end - $start" | bc -l)
    if [[ -z "$best" ]] || (($(echo "$t < $best" | bc -l))); then best=$t; fi
  done
  printf '%.3f' "$best"
}

pandoc_s=$(best_of_three pandoc "$work/novel.md" -o "$work/pandoc.epub")
weasy_s=$(best_of_three weasyprint "$work/novel.html" "$work/weasy.pdf")

json=$("$bench" --benchmark_format=json --benchmark_min_time=1 2>/dev/null)
korvi_time() {  # real time of one benchmark in seconds
  echo "$json" | python3 -c "import json,sys; b={x['name']:x for x in json.load(sys.stdin)['benchmarks']}; \
x=b['$1']; print('%.3f' % (x['real_time'] / {'ms':1e3,'us':1e6,'ns':1e9,'s':1}[x['time_unit']]))"
}
epub_s=$(korvi_time BM_ExportEpub)
pdf_s=$(korvi_time BM_ExportPdf)

printf '%-6s %10s %12s %8s\n' format Korvi other ratio
printf '%-6s %9ss %11ss %7.1fx  (pandoc)\n' EPUB "$epub_s" "$pandoc_s" "$(echo "$pandoc_s / $epub_s" | bc -l)"
printf '%-6s %9ss %11ss %7.1fx  (WeasyPrint)\n' PDF "$pdf_s" "$weasy_s" "$(echo "$weasy_s / $pdf_s" | bc -l)"
