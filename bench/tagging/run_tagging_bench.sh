#!/usr/bin/env bash
# Bigram tagging with pruning on real data: the treebank grammar (depth 1) and the tag
# n-grams of the training trees (vartok-extract), the tag model added to the grammar, and
# the words of every development tree parsed without and with one pass of tagging.  The
# last line: tags per word before and after, how often the tree's own tag survives, the
# change in chart items, sentences parsed, and processor time.  Timings vary with the
# machine's load: repeat them.
#
# Usage: bench/tagging/run_tagging_bench.sh [--local] [--beam B] [TRAIN.mrg DEV.mrg]
#   defaults: ../shared/data/wsj-sample/train.mrg and dev.mrg (relative to the project)
#   BUILD_DIR (default build) holds bin/vartok-extract and bin/bench_tagging.
set -euo pipefail
cd "$(dirname "$0")/../.."
options=()
files=()
while [ $# -gt 0 ]; do
  case "$1" in
    --local) options+=("$1") ;;
    --beam) options+=("$1" "$2"); shift ;;
    *) files+=("$1") ;;
  esac
  shift
done
data=../shared/data/wsj-sample
train=$(realpath "${files[0]:-$data/train.mrg}")
dev=$(realpath "${files[1]:-$data/dev.mrg}")
bin=$(realpath "${BUILD_DIR:-build}/bin")
for p in vartok-extract bench_tagging; do
  [ -x "$bin/$p" ] || { echo "run_tagging_bench: $bin/$p is not built" >&2; exit 2; }
done
for f in "$train" "$dev"; do
  [ -r "$f" ] || { echo "run_tagging_bench: $f cannot be read" >&2; exit 2; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$bin/vartok-extract" -q -d 1 "$train" "$work/extracted"
"$bin/bench_tagging" "${options[@]}" "$work/extracted" "$dev" 2>"$work/err" ||
  { cat "$work/err" >&2; exit 1; }
