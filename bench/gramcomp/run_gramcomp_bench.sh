#!/usr/bin/env bash
# Scale of the grammar compiler: a generated grammar text of 1,000,000 rules with
# 3,000,000 node records is compiled by gramcomp (target under 30 s), and chplace
# derives its child-place file (target under 10 s).  Prints the sizes of the generated
# text and of the binary files, and the figures on its last line; exits 1 when a
# target is missed.
#
# Usage: bench/gramcomp/run_gramcomp_bench.sh [RULES (1000000)] [RECORDS (3000000)]
#   BUILD_DIR (default build) holds bin/gramcomp, bin/chplace, bin/gramcomp_bench_gen.
#   COMPILE=1 also times the C++ compiler (-O0, syntax and code generation) on the
#   generated text, which takes minutes and several GB of memory.
set -euo pipefail
cd "$(dirname "$0")/../.."
root=$(pwd)
rules=${1:-1000000}
records=${2:-3000000}
bin=$(realpath "${BUILD_DIR:-build}/bin")
for p in gramcomp chplace gramcomp_bench_gen; do
  if [ ! -x "$bin/$p" ]; then
    echo "run_gramcomp_bench: $bin/$p is not built (cmake --build --preset default)" >&2
    exit 2
  fi
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
echo "generating: $("$bin/gramcomp_bench_gen" grammar.txt "$rules" "$records")"
echo "grammar text $(stat -c %s grammar.txt) bytes"

now() { date +%s%N; }
t0=$(now)
"$bin/gramcomp" -i grammar.txt -o grammar.c 2>gramcomp.err
t1=$(now)
"$bin/chplace" >/dev/null
t2=$(now)
if [ -n "$(grep -v '^finished with' gramcomp.err)" ]; then
  echo "run_gramcomp_bench: gramcomp complained:" >&2
  head -5 gramcomp.err >&2
  exit 2
fi
text=$(stat -c %s grammar.c)
codes=$(stat -c %s .CodesList.bin)
places=$(stat -c %s .ChildPlace.bin)
nodes=$(sed -n 's/^#define IVCodesSize0 //p' grammar.c)
echo "generated text $text bytes, codes file $codes bytes ($nodes node records), child-place file $places bytes"
if [ "$codes" != $((nodes * 12)) ] || [ "$places" != $((nodes * 8)) ]; then
  echo "run_gramcomp_bench: the binary files do not match the record count" >&2
  exit 2
fi

cc_text=""
if [ "${COMPILE:-0}" = 1 ]; then
  t3=$(now)
  c++ -std=c++20 -O0 -w -c -x c++ -include "$root/toolkit/GrammarTables.h" grammar.c -o grammar.o
  t4=$(now)
  cc_text=$(awk -v t=$((t4 - t3)) 'BEGIN { printf ", c++ -O0 %.1f s", t / 1e9 }')
fi

awk -v g=$((t1 - t0)) -v c=$((t2 - t1)) -v r="$rules" -v n="$nodes" -v mb="$text" -v extra="$cc_text" 'BEGIN {
  ok = (g / 1e9 < 30 && c / 1e9 < 10)
  printf "gramcomp %.2f s (target < 30), chplace %.2f s (target < 10) on %d rules, %d node records, %.0f MB of C text%s: %s\n",
    g / 1e9, c / 1e9, r, n, mb / 1048576, extra, (ok ? "met" : "MISSED")
  exit (ok ? 0 : 1)
}'
