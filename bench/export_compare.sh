#!/usr/bin/env bash
# Times Korvi's export of the 100,000-word benchmark novel against pandoc
# (EPUB, from Markdown of the same text) and WeasyPrint (PDF, from HTML of
# the same text) in one run on this machine: each tool as a whole process
# (start, fonts, reading, writing), the median of five runs. Prints the
# times, the two ratios and whether the targets hold (PDF at most 0.3 s and
# at least 15 times faster than WeasyPrint; EPUB at least 30 times faster
# than pandoc).
#   bench/export_compare.sh [BUILD_DIR]   (default build/release)
# pandoc and weasyprint are installed with apt-get when missing; they serve
# this comparison only.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build/release}
bench="$build/bench/bench_export"
invoke="$build/korvi-invoke"
for tool in "$bench" "$invoke"; do
  [[ -x "$tool" ]] || { echo "no $tool: build first (scripts/build.sh)" >&2; exit 1; }
done

missing=()
command -v pandoc >/dev/null || missing+=(pandoc)
command -v weasyprint >/dev/null || missing+=(weasyprint)
if ((${#missing[@]})); then
  SUDO=""
  [[ $(id -u) -ne 0 ]] && SUDO="sudo"
  $SUDO env DEBIAN_FRONTEND=noninteractive apt-get update -q >/dev/null
  $SUDO env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}" >/dev/null
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
project=$("$bench" --write-manuscript "$work")
export HOME="$work/home"
mkdir -p "$HOME"

python3 - "$invoke" "$project" "$work" <<'EOF'
import json, os, resource, statistics, subprocess, sys, time

invoke, project, work = sys.argv[1:4]
args = json.dumps({"projectPath": project})

cpu = {}

def median_of_five(command):
    """Median wall-clock seconds; the median processor seconds (user and
    system, all threads) go to `cpu`, which tells more on a busy machine."""
    times, used = [], []
    for _ in range(5):
        before = resource.getrusage(resource.RUSAGE_CHILDREN)
        start = time.perf_counter()
        subprocess.run(command, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        times.append(time.perf_counter() - start)
        after = resource.getrusage(resource.RUSAGE_CHILDREN)
        used.append(after.ru_utime - before.ru_utime + after.ru_stime - before.ru_stime)
    cpu[command[0] if "korvi" not in command[0] else command[1]] = statistics.median(used)
    return statistics.median(times)

runs = {
    "pandoc": median_of_five(["pandoc", f"{work}/novel.md", "-o", f"{work}/pandoc.epub"]),
    "korvi_epub": median_of_five([invoke, "export_epub", args]),
    "weasyprint": median_of_five(["weasyprint", f"{work}/novel.html", f"{work}/weasy.pdf"]),
    "korvi_pdf": median_of_five([invoke, "export_pdf", args]),
}
epub_ratio = runs["pandoc"] / runs["korvi_epub"]
pdf_ratio = runs["weasyprint"] / runs["korvi_pdf"]
load = os.getloadavg()[0]
print(f"{'format':6} {'Korvi':>9} {'other':>10} {'ratio':>8}   (whole process, median of 5, {os.cpu_count()} cores, load {load:.1f})")
print(f"{'EPUB':6} {runs['korvi_epub']:8.3f}s {runs['pandoc']:9.3f}s {epub_ratio:7.1f}x   pandoc"
      f"   target >= 30x: {'yes' if epub_ratio >= 30 else 'NO'}")
print(f"{'PDF':6} {runs['korvi_pdf']:8.3f}s {runs['weasyprint']:9.3f}s {pdf_ratio:7.1f}x   WeasyPrint"
      f"   target <= 0.3 s and >= 15x: {'yes' if runs['korvi_pdf'] <= 0.3 and pdf_ratio >= 15 else 'NO'}")
print(f"processor time: Korvi EPUB {cpu['export_epub']:.3f}s, pandoc {cpu['pandoc']:.3f}s, "
      f"Korvi PDF {cpu['export_pdf']:.3f}s, WeasyPrint {cpu['weasyprint']:.3f}s")
EOF
