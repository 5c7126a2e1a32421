#!/usr/bin/env bash
# Training a parser on the WSJ sample (../shared/data/wsj-sample/train.mrg, 3,396 trees):
# vartok-train at depth 1 (a treebank PCFG), 2 and 3, each into a fresh model folder.
# Prints per depth the extraction time and the table build time (gramcomp, chplace and
# the check of the tables, as vartok-train reports them), the grammar's size (subtrees,
# rules, node records, from the manifest), the whole run's wall-clock time and peak
# memory (/usr/bin/time -v, the tools it runs included), and the depth-3 figures on its
# last line.  Target: depth 3 end to end under 2 minutes on this machine.
#
# Usage: bench/training/run_train_bench.sh [DEPTHS (1 2 3)]
#   BUILD_DIR (default build) holds bin/vartok-train, bin/gramcomp, bin/chplace.
#   TREEBANK overrides the treebank.  TRAIN_OPTIONS adds options of vartok-train
#   (e.g. "--binarize right --unknown generic" for the other binarization and unknown
#   words than its defaults).
set -euo pipefail
cd "$(dirname "$0")/../.."
bin=$(realpath "${BUILD_DIR:-build}/bin")
treebank=$(realpath "${TREEBANK:-../shared/data/wsj-sample/train.mrg}" 2>/dev/null || true)
depths=${*:-1 2 3}
for p in vartok-train gramcomp chplace; do
  if [ ! -x "$bin/$p" ]; then
    echo "run_train_bench: $bin/$p is not built (cmake --build --preset default)" >&2
    exit 2
  fi
done
if [ ! -f "$treebank" ]; then
  echo "run_train_bench: no treebank at ${TREEBANK:-../shared/data/wsj-sample/train.mrg}" >&2
  exit 2
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

seconds() { awk -F': ' '/Elapsed \(wall clock\)/ { n = split($2, p, ":"); s = 0; for (i = 1; i <= n; i++) s = s * 60 + p[i]; printf "%.2f", s }' "$1"; }
peak_mb() { awk -F': ' '/Maximum resident set size/ { printf "%.0f", $2 / 1024 }' "$1"; }
manifest() { awk -F' = ' -v k="$1" '$1 == k { print $2 }' "$2"; }
# The step times of vartok-train's last line: "...: extraction E s, tables T s, together S s".
step() { sed -n "s/.*: extraction \([0-9.]*\) s, tables \([0-9.]*\) s, together.*/\\$1/p" "$2"; }

printf '%-5s %10s %9s %8s %12s %9s %9s %9s\n' depth extract subtrees rules node-records \
  tables total "peak MB"
summary=""
for depth in $depths; do
  model="$work/d$depth"
  # shellcheck disable=SC2086
  if ! /usr/bin/time -v -o "$work/time.log" "$bin/vartok-train" -d "$depth" ${TRAIN_OPTIONS:-} \
    "$treebank" "$model" 2>"$work/train.log"; then
    echo "run_train_bench: vartok-train failed at depth $depth:" >&2
    tail -5 "$work/train.log" >&2
    exit 2
  fi
  e=$(step 1 "$work/train.log")
  t=$(step 2 "$work/train.log")
  total=$(seconds "$work/time.log")
  peak=$(peak_mb "$work/time.log")
  subtrees=$(manifest training.subtrees "$model/manifest")
  rules=$(manifest training.rules "$model/manifest")
  records=$(manifest training.node-records "$model/manifest")
  printf '%-5s %9ss %9s %8s %12s %8ss %8ss %9s\n' "$depth" "$e" "$subtrees" "$rules" "$records" \
    "$t" "$total" "$peak"
  summary="depth $depth: vartok-train ${total} s end to end (extraction ${e} s, tables ${t} s; target < 120 s); $subtrees subtrees, $rules rules, $records node records; peak ${peak} MB"
  rm -rf "$model"
done
echo "$summary"
