#!/usr/bin/env bash
# Parsing quality and speed on real data: vartok-train trains on the WSJ sample's
# training trees (3,396), vartok-parse --penn parses the development sentences (273)
# and vartok-eval scores the trees against the gold trees.  Prints the model's size, the
# scores for all lengths and for length <= 40, the processor time per sentence, the
# sentences per second and the peak memory of the parser; the last line holds
# "F1 ... sentences/s ...".  Targets: F1 >= 80 (all lengths), <= 0.3 s of processor time
# per sentence on average, peak memory < 8 GB; the status is 1 when one is missed.
# Timings vary with the load of the machine: repeat them.
#
# Usage: bench/parse/run_f1_bench.sh [TRAIN.mrg [DEV.txt [DEV.mrg]]]
#   defaults: ../shared/data/wsj-sample/train.mrg, dev.txt and dev.mrg
#   BUILD_DIR (default build) holds bin/vartok-train, vartok-parse, vartok-eval.
#   TRAIN_OPTS: options for vartok-train (default none: its defaults; "-d 1" is the
#   treebank PCFG).  PARSE_OPTS: options for vartok-parse (default none: its defaults;
#   e.g. "--chart-beam 5").  LIMIT=N parses only the first N sentences (scored against
#   the first N gold trees).  KEEP=DIR keeps the model, the parses and the logs in DIR.
set -euo pipefail
cd "$(dirname "$0")/../.."
# shellcheck source=bench/parse/bench_setup.sh
source bench/parse/bench_setup.sh
bench_setup run_f1_bench "$@"
# shellcheck disable=SC2086
"$bin/vartok-train" ${TRAIN_OPTS:-} "$train" "$work/model" 2>"$work/train.log"
records=$(sed -n 's/^grammar1.node-records = //p' "$work/model/manifest")
rules=$(sed -n 's/^training.rules = //p' "$work/model/manifest")
echo "model: ${TRAIN_OPTS:-defaults}: $rules rules, $records node records; parsed with ${PARSE_OPTS:-defaults}"

if [ -n "${LIMIT:-}" ]; then
  head -n "$LIMIT" "$dev" >"$work/dev.txt"
  # the first LIMIT gold trees, one per line as vartok-eval reads them
  awk -v n="$LIMIT" '
    { for (i = 1; i <= length($0); i++) { c = substr($0, i, 1)
        if (c == "(") depth++; if (c == ")") { depth--; if (depth == 0) done++ } }
      if (kept < n) print; if (depth == 0 && done > kept) kept = done
      if (kept >= n && depth == 0) exit }' "$gold" >"$work/gold.mrg"
  dev="$work/dev.txt"; gold="$work/gold.mrg"
fi
sentences=$(wc -l <"$dev")

# shellcheck disable=SC2086
"$bin/vartok-parse" --penn --stats ${PARSE_OPTS:-} "$work/model" <"$dev" >"$work/parses.mrg" 2>"$work/parse.log"
# vartok-parse: N lines: charts filled in F s, answered in A s (processor time), largest
# chart I items (W words), peak memory M MB
summary=$(grep '^vartok-parse: [0-9]* lines:' "$work/parse.log" | tail -n 1)
read -r answered peak_mb < <(sed -E \
  's/^.* answered in ([0-9.]+) s .*peak memory ([0-9]+) MB$/\1 \2/' <<<"$summary")
fallbacks=$(grep -c 'the fallback tree' "$work/parse.log" || true)

"$bin/vartok-eval" --totals-only "$gold" "$work/parses.mrg" >"$work/eval.txt"
cat "$work/eval.txt"
# the f-measure of the "all" column
f1=$(awk '$1 == "f-measure" { print $2; exit }' "$work/eval.txt")
per=$(awk -v n="$sentences" -v c="$answered" 'BEGIN { printf "%.3f", (n > 0 ? c / n : 0) }')
rate=$(awk -v n="$sentences" -v c="$answered" 'BEGIN { printf "%.2f", (c > 0 ? n / c : 0) }')
echo "$sentences sentences ($fallbacks fallback trees), $answered s processor time, $per s per sentence, peak memory $peak_mb MB"
echo "F1 $f1 (all lengths; target >= 80), $rate sentences/s ($per s per sentence; target <= 0.3), peak memory $peak_mb MB (target < 8192)"
awk -v f="$f1" -v p="$per" -v m="$peak_mb" 'BEGIN { exit !(f >= 80 && p <= 0.3 && m < 8192) }'
