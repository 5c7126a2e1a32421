#!/usr/bin/env bash
# The chart core at the scale of a treebank grammar: the grammar read off the WSJ
# sample's training trees by vartok-extract (right-linear binarized, words seen once
# made "xxxunknown_"; depth 1, a treebank PCFG, unless DEPTH says otherwise) becomes a
# model (vartok-model), and vartok-parse --count fills the chart of every development
# sentence and counts its parses.  Prints the grammar's
# size, the sentences per second, the processor time to fill the charts and to answer
# every line (filling, counting the parses, marking the items in them), the largest
# chart and the peak memory; the last line holds the figures.  Targets: the whole
# development set in under 30 s of processor time on one core, peak memory under 2 GB;
# exits 1 when one is missed.  Timings vary with the load of the machine: repeat them.
#
# Usage: bench/chart/run_chart_bench.sh [TRAIN.mrg [DEV.txt]]
#   defaults: ../shared/data/wsj-sample/train.mrg and dev.txt (relative to the project)
#   BUILD_DIR (default build) holds bin/vartok-extract, vartok-model, vartok-parse.
#   DEPTH (default 1): the depth of the extracted subtrees.  The rules, and so the charts,
#   are the same at every depth; deeper grammars have more node records to load.
set -euo pipefail
cd "$(dirname "$0")/../.."
train=$(realpath "${1:-../shared/data/wsj-sample/train.mrg}")
dev=$(realpath "${2:-../shared/data/wsj-sample/dev.txt}")
bin=$(realpath "${BUILD_DIR:-build}/bin")
for p in vartok-extract vartok-model vartok-parse; do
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
"$bin/vartok-extract" -q -d "${DEPTH:-1}" "$train" "$work/extracted"
"$bin/vartok-model" "$work/extracted/grammar.txt" "$work/model" 2>&1 | tail -1

"$bin/vartok-parse" --count --stats "$work/model" <"$dev" >"$work/out" 2>"$work/err"
# vartok-parse: N lines: charts filled in F s, answered in A s (processor time), largest
# chart I items (W words), peak memory M MB
summary=$(tail -n 1 "$work/err")
read -r sentences filled answered largest words peak_mb < <(sed -E \
  's/^vartok-parse: ([0-9]+) lines: charts filled in ([0-9.]+) s, answered in ([0-9.]+) s .*largest chart ([0-9]+) items \(([0-9]+) words\), peak memory ([0-9]+) MB$/\1 \2 \3 \4 \5 \6/' <<<"$summary")
unparsed=$(grep -c "Number of parses:  0" "$work/out" || true)
rate=$(awk -v n="$sentences" -v c="$answered" 'BEGIN { printf "%.1f", (c > 0 ? n / c : 0) }')
echo "$sentences sentences ($unparsed without a parse): charts filled in $filled s, with parse counting and marking $answered s (processor time)"
echo "largest chart $largest items ($words words), peak memory $peak_mb MB"
echo "chart: $rate sentences/s, whole set $answered s (target < 30; filling alone $filled s), largest chart $largest items, peak memory $peak_mb MB (target < 2048)"
awk -v c="$answered" -v m="$peak_mb" 'BEGIN { exit !(c < 30 && m < 2048) }'
