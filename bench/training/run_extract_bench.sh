#!/usr/bin/env bash
# Grammar extraction on the WSJ sample (../shared/data/wsj-sample/train.mrg, 3,396 trees):
# vartok-extract at depth 1 (a treebank PCFG), 2 and 3, then gramcomp and chplace on each
# grammar.  Prints per depth the extraction time, the grammar's size (subtrees, rules,
# node records), the times of gramcomp and chplace and the peak memory of each step
# (/usr/bin/time -v), and the depth-3 figures on its last line.  Target: the whole
# training at depth 3 (vartok-train, which adds building the parse driver) under 2
# minutes on this machine; the steps measured here must leave room for that.
#
# Usage: bench/training/run_extract_bench.sh [DEPTHS (1 2 3)]
#   BUILD_DIR (default build) holds bin/vartok-extract, bin/gramcomp, bin/chplace.
#   TREEBANK overrides the treebank.  COMPILE=1 also times the C++ compiler (-O0) on the
#   generated grammar and unary-chain tables, as the driver build will compile them.
#   EXTRACT_OPTIONS adds options of vartok-extract (e.g. "--max-sites 2").
set -euo pipefail
cd "$(dirname "$0")/../.."
root=$(pwd)
bin=$(realpath "${BUILD_DIR:-build}/bin")
treebank=$(realpath "${TREEBANK:-../shared/data/wsj-sample/train.mrg}" 2>/dev/null || true)
depths=${*:-1 2 3}
for p in vartok-extract gramcomp chplace; do
  if [ ! -x "$bin/$p" ]; then
    echo "run_extract_bench: $bin/$p is not built (cmake --build --preset default)" >&2
    exit 2
  fi
done
if [ ! -f "$treebank" ]; then
  echo "run_extract_bench: no treebank at ${TREEBANK:-../shared/data/wsj-sample/train.mrg}" >&2
  exit 2
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# timed LOG COMMAND...: runs the command under /usr/bin/time -v; the log keeps its figures.
timed() {
  local log=$1
  shift
  /usr/bin/time -v -o "$log" "$@"
}
seconds() { awk -F': ' '/Elapsed \(wall clock\)/ { n = split($2, p, ":"); s = 0; for (i = 1; i <= n; i++) s = s * 60 + p[i]; printf "%.2f", s }' "$1"; }
peak_mb() { awk -F': ' '/Maximum resident set size/ { printf "%.0f", $2 / 1024 }' "$1"; }
setting() { awk -v k="$1" '$1 == k { print $2 }' "$2"; }

printf '%-5s %10s %9s %8s %12s %9s %9s %10s %9s %s\n' depth extract subtrees rules node-records \
  gramcomp chplace "total" "peak MB" "$([ "${COMPILE:-0}" = 1 ] && echo 'c++ -O0')"
summary=""
for depth in $depths; do
  out="$work/d$depth"
  # shellcheck disable=SC2086
  timed "$work/extract.log" "$bin/vartok-extract" -q -d "$depth" ${EXTRACT_OPTIONS:-} "$treebank" "$out"
  (cd "$out" && timed "$work/gramcomp.log" "$bin/gramcomp" -i grammar.txt -o grammar.c 2>gramcomp.err)
  (cd "$out" && timed "$work/chplace.log" "$bin/chplace" >/dev/null)
  if [ -n "$(grep -v '^finished with' "$out/gramcomp.err" || true)" ]; then
    echo "run_extract_bench: gramcomp complained at depth $depth:" >&2
    head -5 "$out/gramcomp.err" >&2
    exit 2
  fi
  records=$(setting node-records "$out/settings.txt")
  if [ "$(stat -c %s "$out/.CodesList.bin")" != $((records * 12)) ] ||
    [ "$(stat -c %s "$out/.ChildPlace.bin")" != $((records * 8)) ]; then
    echo "run_extract_bench: the binary files do not match $records node records" >&2
    exit 2
  fi
  compile=""
  if [ "${COMPILE:-0}" = 1 ]; then
    (cd "$out" &&
      timed "$work/cc.log" c++ -std=c++20 -O0 -w -c -x c++ -include "$root/toolkit/GrammarTables.h" grammar.c -o grammar.o &&
      cp "$work/cc.log" "$work/cc1.log" &&
      timed "$work/cc.log" c++ -std=c++20 -O0 -w -c -x c++ -include "$root/toolkit/UnaryTables.h" unary.c -o unary.o)
    compile=$(awk -v a="$(seconds "$work/cc1.log")" -v b="$(seconds "$work/cc.log")" 'BEGIN { printf "%.2f", a + b }')
  fi
  e=$(seconds "$work/extract.log")
  g=$(seconds "$work/gramcomp.log")
  c=$(seconds "$work/chplace.log")
  total=$(awk -v e="$e" -v g="$g" -v c="$c" -v k="${compile:-0}" 'BEGIN { printf "%.2f", e + g + c + k }')
  peak=$(printf '%s\n' "$(peak_mb "$work/extract.log")" "$(peak_mb "$work/gramcomp.log")" "$(peak_mb "$work/chplace.log")" | sort -n | tail -1)
  subtrees=$(setting subtrees "$out/settings.txt")
  rules=$(setting rules "$out/settings.txt")
  printf '%-5s %9ss %9s %8s %12s %8ss %8ss %9ss %9s %s\n' "$depth" "$e" "$subtrees" "$rules" "$records" \
    "$g" "$c" "$total" "$peak" "${compile:+${compile}s}"
  summary="depth $depth: extraction ${e} s, gramcomp ${g} s, chplace ${c} s${compile:+, c++ ${compile} s}, together ${total} s (vartok-train target < 120 s); $subtrees subtrees, $rules rules, $records node records; peak ${peak} MB"
  rm -rf "$out"
done
echo "$summary"
