#!/usr/bin/env bash
# Throughput of the tree converter: "pro2shf" (bracketed form to coded form) on a
# generated treebank in the bracketed form, timed beside `cat` of the same file in the
# same run.  Target: at least 40 MB/s.  Prints its figures on the last line; exits 1 when
# the target is missed.
#
# Usage: bench/treeconv/run_treeconv_bench.sh [MEGABYTES (default 40)]
#   BUILD_DIR (default build) holds bin/pro2shf and bin/treebank_gen;
#   RUNS (default 5) is the number of timed runs of each command (the best counts).
set -euo pipefail
cd "$(dirname "$0")/../.."
mb=${1:-40}
runs=${RUNS:-5}
bin=${BUILD_DIR:-build}/bin
for p in pro2shf treebank_gen; do
  if [ ! -x "$bin/$p" ]; then
    echo "run_treeconv_bench: $bin/$p is not built (cmake --build --preset default)" >&2
    exit 2
  fi
done
export LC_ALL=C

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
bank=$work/treebank.pro
"$bin/treebank_gen" --form pro --megabytes "$mb" --seed 7 "$bank"
bytes=$(stat -c %s "$bank")

# The generated treebank must convert without a message, one line per tree.
"$bin/pro2shf" "$bank" >"$work/out.shf" 2>"$work/err.txt"
if [ -s "$work/err.txt" ]; then
  echo "run_treeconv_bench: pro2shf complained about the generated input:" >&2
  head -3 "$work/err.txt" >&2
  exit 2
fi
echo "input $bytes bytes, $(wc -l <"$bank") trees, output $(stat -c %s "$work/out.shf") bytes"
rm -f "$work/out.shf"

now() { date +%s%N; }
best_conv=""
best_cat=""
for ((i = 1; i <= runs; i++)); do
  t0=$(now)
  "$bin/pro2shf" "$bank" >/dev/null
  t1=$(now)
  cat "$bank" >/dev/null
  t2=$(now)
  c=$((t1 - t0))
  k=$((t2 - t1))
  echo "run $i: pro2shf $((c / 1000000)) ms, cat $((k / 1000000)) ms"
  if [ -z "$best_conv" ] || [ "$c" -lt "$best_conv" ]; then best_conv=$c; fi
  if [ -z "$best_cat" ] || [ "$k" -lt "$best_cat" ]; then best_cat=$k; fi
done

awk -v c="$best_conv" -v k="$best_cat" -v b="$bytes" 'BEGIN {
  rate = b / 1048576 / (c / 1e9)
  printf "pro2shf %.3f s (%.0f MB/s), cat %.3f s (%.0f MB/s), on %.1f MB: target >= 40 MB/s %s\n",
    c / 1e9, rate, k / 1e9, b / 1048576 / (k / 1e9), b / 1048576, (rate >= 40 ? "met" : "MISSED")
  exit (rate >= 40 ? 0 : 1)
}'
