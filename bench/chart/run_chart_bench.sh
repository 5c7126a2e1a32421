#!/usr/bin/env bash
# The chart core at the scale of a treebank grammar: a PCFG read off the WSJ sample's
# training trees (right-linear binarized by the tree converter's split, rules counted;
# wsj_pcfg_gen) becomes a model (vartok-model), and vartok-parse --count fills the
# chart of every development sentence and counts its parses.  Prints the grammar's
# size, the sentences per second, the largest chart and the peak memory; the last line
# holds the figures.  Targets: the whole development set in under 30 s of CPU time on
# one core, peak memory under 2 GB; exits 1 when one is missed.
#
# Usage: bench/chart/run_chart_bench.sh [TRAIN.mrg [DEV.txt]]
#   defaults: ../shared/data/wsj-sample/train.mrg and dev.txt (relative to the project)
#   BUILD_DIR (default build) holds bin/wsj_pcfg_gen, vartok-model, vartok-parse.
set -euo pipefail
cd "$(dirname "$0")/../.."
train=$(realpath "${1:-../shared/data/wsj-sample/train.mrg}")
dev=$(realpath "${2:-../shared/data/wsj-sample/dev.txt}")
bin=$(realpath "${BUILD_DIR:-build}/bin")
for p in wsj_pcfg_gen vartok-model vartok-parse; do
  if [ ! -x "$bin/$p" ]; then
    echo "run_chart_bench: $bin/$p is not built (cmake --build --preset default)" >&2
    exit 2
  fi
done
for f in "$train" "$dev"; do
  [ -r "$f" ] || { echo "run_chart_bench: $f cannot be read" >&2; exit 2; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$bin/wsj_pcfg_gen" "$train" "$work/grammar.txt"
"$bin/vartok-model" "$work/grammar.txt" "$work/model" 2>&1 | tail -1

/usr/bin/time -f "%e %U %S %M" -o "$work/time" \
  "$bin/vartok-parse" --count --stats "$work/model" <"$dev" >"$work/out" 2>"$work/err"
read -r wall user sys peak_kb <"$work/time"
sentences=$(grep -c "^length:" "$work/out")
read -r largest largest_words < <(awk '/ items \(/ {
    for (i = 1; i <= NF; i++) { if ($i == "words,") w = $(i - 1); if ($i == "items") n = $(i - 1) }
    if (n + 0 > best) { best = n + 0; bw = w } }
  END { print best + 0, bw + 0 }' "$work/err")
unparsed=$(grep -c "Number of parses:  0" "$work/out" || true)
cpu=$(awk -v u="$user" -v s="$sys" 'BEGIN { printf "%.1f", u + s }')
rate=$(awk -v n="$sentences" -v c="$cpu" 'BEGIN { printf "%.1f", (c > 0 ? n / c : 0) }')
peak_mb=$((peak_kb / 1024))
echo "$sentences sentences ($unparsed without a parse): $cpu s CPU ($wall s wall clock), largest chart $largest items ($largest_words words), peak memory $peak_mb MB"
echo "chart: $rate sentences/s, whole set $cpu s (target < 30), largest chart $largest items, peak memory $peak_mb MB (target < 2048)"
awk -v c="$cpu" -v m="$peak_mb" 'BEGIN { exit !(c < 30 && m < 2048) }'
