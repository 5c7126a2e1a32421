#!/usr/bin/env bash
# One-grammar DOP against two-grammar DOP on the WSJ sample: vartok-train --two-grammar
# --tag-model trains once (grammar 1 the treebank PCFG with the tag bigrams, grammar 2 the
# DOP grammar of TRAIN_OPTS), then vartok-parse --penn parses the development sentences
# with grammar 2 alone (--one-grammar) and with both grammars (TWO_OPTS, default
# "--tagging --first-beam 4"), and vartok-eval scores each.  Prints F1 (all lengths) and
# sentences per second (processor time) of both runs; the last line holds both figures
# and the speed-up.  Target: at least 3 times faster at no more than 0.5 F1
# lost (status 1 when missed).  Timings vary with the load of the machine: repeat them.
#
# Usage: bench/parse/run_double_bench.sh [TRAIN.mrg [DEV.txt [DEV.mrg]]]
#   defaults: ../shared/data/wsj-sample/train.mrg, dev.txt and dev.mrg
#   BUILD_DIR (default build), TRAIN_OPTS (default "-d 2"), TWO_OPTS, LIMIT=N (the first N
#   sentences only), KEEP=DIR (keep the model, parses and logs).
set -euo pipefail
cd "$(dirname "$0")/../.."
# shellcheck source=bench/parse/bench_setup.sh
source bench/parse/bench_setup.sh
bench_setup run_double_bench "$@"
# shellcheck disable=SC2086
"$bin/vartok-train" --two-grammar --tag-model ${TRAIN_OPTS:--d 2} "$train" "$work/model" \
  2>"$work/train.log"
echo "model: ${TRAIN_OPTS:--d 2}: grammar 1 $(sed -n 's/^grammar1.node-records = //p' \
  "$work/model/manifest") node records, grammar 2 $(sed -n \
  's/^grammar2.node-records = //p' "$work/model/manifest")"
if [ -n "${LIMIT:-}" ]; then
  head -n "$LIMIT" "$dev" >"$work/dev.txt"
  scripts/penn-words --trees -n "$LIMIT" "$gold" >"$work/gold.mrg"
  dev="$work/dev.txt"; gold="$work/gold.mrg"
fi
sentences=$(wc -l <"$dev")

# run NAME OPTIONS...: parses, scores; sets f1 and rate
run() {
  local name=$1; shift
  "$bin/vartok-parse" --penn --stats "$@" "$work/model" <"$dev" >"$work/$name.mrg" \
    2>"$work/$name.log"
  local answered
  answered=$(grep '^vartok-parse: [0-9]* lines:' "$work/$name.log" | tail -n 1 |
    sed -E 's/^.* answered in ([0-9.]+) s .*$/\1/')
  "$bin/vartok-eval" --totals-only "$gold" "$work/$name.mrg" >"$work/$name.eval"
  f1=$(awk '$1 == "f-measure" { print $2; exit }' "$work/$name.eval")
  rate=$(awk -v n="$sentences" -v c="$answered" 'BEGIN { printf "%.2f", (c > 0 ? n / c : 0) }')
  local fallbacks
  fallbacks=$(grep -c 'the fallback tree' "$work/$name.log" || true)
  echo "$name: F1 $f1, $answered s processor time for $sentences sentences, $rate sentences/s, $fallbacks fallback trees"
}
run one-grammar --one-grammar
f1_one=$f1 rate_one=$rate
# shellcheck disable=SC2086
run two-grammar ${TWO_OPTS:---tagging --first-beam 4}
f1_two=$f1 rate_two=$rate
speedup=$(awk -v a="$rate_two" -v b="$rate_one" 'BEGIN { printf "%.2f", (b > 0 ? a / b : 0) }')
echo "one-grammar F1 $f1_one $rate_one sentences/s; two-grammar F1 $f1_two $rate_two sentences/s; speed-up ${speedup}x (target >= 3 at <= 0.5 F1 lost)"
awk -v s="$speedup" -v a="$f1_one" -v b="$f1_two" 'BEGIN { exit !(s >= 3 && a - b <= 0.5) }'
