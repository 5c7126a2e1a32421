#!/usr/bin/env bash
# Bigram tagging with pruning on the WSJ sample: the treebank grammar (depth 1) and the
# tag n-grams of the training trees (vartok-extract), the tag model added to the grammar,
# and every development sentence parsed without and with one pass of tagging.  The last
# line: tags per word before and after, how often the gold tag survives, the change in
# chart items, sentences parsed, and processor time.  Timings vary with the machine's
# load: repeat them.
#
# Usage: bench/tagging/run_tagging_bench.sh [--local] [--beam B]
#   BUILD_DIR (default build) holds bin/vartok-extract and bin/bench_tagging.
set -euo pipefail
cd "$(dirname "$0")/../.."
data=../shared/data/wsj-sample
bin=$(realpath "${BUILD_DIR:-build}/bin")
for p in vartok-extract bench_tagging; do
  [ -x "$bin/$p" ] || { echo "run_tagging_bench: $bin/$p is not built" >&2; exit 2; }
done
[ -r "$data/train.mrg" ] || { echo "run_tagging_bench: $data/train.mrg cannot be read" >&2; exit 2; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$bin/vartok-extract" -q -d 1 "$data/train.mrg" "$work/extracted"
"$bin/bench_tagging" "$@" "$work/extracted" "$data/dev.txt" "$data/dev.mrg" 2>"$work/err" ||
  { cat "$work/err" >&2; exit 1; }
