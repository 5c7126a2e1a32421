#!/usr/bin/env bash
# Throughput of markstrip on a generated LaTeX document, timed beside `cat FILE | wc`
# on the same file in the same run.  Target: markstrip takes at most 4 times as long.
# Prints its figures on the last line; exits 1 when the target is missed.
#
# Usage: bench/markstrip/run_markstrip_bench.sh [MEGABYTES (default 40)]
#   BUILD_DIR (default build) holds bin/markstrip and bin/markstrip_bench_gen;
#   RUNS (default 5) is the number of timed runs of each command (the best counts).
set -euo pipefail
cd "$(dirname "$0")/../.."
mb=${1:-40}
runs=${RUNS:-5}
bin=${BUILD_DIR:-build}/bin
for p in markstrip markstrip_bench_gen; do
  if [ ! -x "$bin/$p" ]; then
    echo "run_markstrip_bench: $bin/$p is not built (cmake --build --preset default)" >&2
    exit 2
  fi
done
# Both commands run in the C locale, so that wc counts bytes, not characters.
export LC_ALL=C

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
doc=$work/doc.tex
"$bin/markstrip_bench_gen" "$doc" "$mb"
bytes=$(stat -c %s "$doc")

# The generated document must filter without a message (balanced formulas).
"$bin/markstrip" "$doc" >"$work/out.txt" 2>"$work/err.txt"
if [ -s "$work/err.txt" ]; then
  echo "run_markstrip_bench: markstrip complained about the generated input:" >&2
  head -3 "$work/err.txt" >&2
  exit 2
fi
echo "input $bytes bytes, output $(stat -c %s "$work/out.txt") bytes"
rm -f "$work/out.txt"

now() { date +%s%N; }
best_strip=""
best_wc=""
for ((i = 1; i <= runs; i++)); do
  t0=$(now)
  "$bin/markstrip" "$doc" >/dev/null
  t1=$(now)
  cat "$doc" | wc >/dev/null
  t2=$(now)
  s=$((t1 - t0))
  w=$((t2 - t1))
  echo "run $i: markstrip $((s / 1000000)) ms, cat | wc $((w / 1000000)) ms"
  if [ -z "$best_strip" ] || [ "$s" -lt "$best_strip" ]; then best_strip=$s; fi
  if [ -z "$best_wc" ] || [ "$w" -lt "$best_wc" ]; then best_wc=$w; fi
done

awk -v s="$best_strip" -v w="$best_wc" -v b="$bytes" 'BEGIN {
  ratio = s / w
  printf "markstrip %.3f s (%.0f MB/s), cat | wc %.3f s, on %.1f MB: ratio %.2f (target <= 4) %s\n",
    s / 1e9, b / 1048576 / (s / 1e9), w / 1e9, b / 1048576, ratio, (ratio <= 4 ? "met" : "MISSED")
  exit (ratio <= 4 ? 0 : 1)
}'
