#!/usr/bin/env bash
# Keeps the repaint benchmark working (CTest repaint_bench_smoke): a small
# generated tree is painted a few times, and a corpus without trees is refused
# with a message instead of a crash.
# Usage: repaint_smoke_test.sh WINDOW_BENCH_GEN REPAINT_BENCH
set -euo pipefail
gen=$1
bench=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
printf '%% no trees\n' >"$work/empty.corpus"
status=0
"$bench" "$work/empty.corpus" 2>"$work/err" || status=$?
if [ "$status" -ne 2 ] || ! grep -q "holds no tree" "$work/err"; then
  echo "an empty corpus gave status $status and: $(cat "$work/err")" >&2
  exit 1
fi
"$gen" "$work/tree.corpus" 300
# Only that it runs and reports counts here; its status tells the timing
# target, which a busy machine may miss.
"$bench" "$work/tree.corpus" 3 >"$work/out" || [ $? -eq 1 ]
cat "$work/out"
tail -n 1 "$work/out" | grep -q "^repaint (layout + paint) of a [0-9]*-node tree"
