#!/usr/bin/env bash
# Head-driven Markov binarization over a Penn treebank: every tree binarized, checked to be
# binary and undone exactly, for the plain options (horizontal 1, vertical 1) and for every
# name feature at once.  Prints the speed of each on the last lines; exits 1 when a tree
# does not come back.
#
# Usage: bench/heads/run_head_markov_bench.sh [TREEBANK.mrg]
#   default: the shared WSJ sample (../shared/data/wsj-sample/train.mrg from the project
#   root), or examples/penn-sample.mrg when the machine does not have it.
#   BUILD_DIR (default build) holds bin/head-markov-roundtrip.
set -euo pipefail
cd "$(dirname "$0")/../.."
bin=${BUILD_DIR:-build}/bin/head-markov-roundtrip
if [ ! -x "$bin" ]; then
  echo "run_head_markov_bench: $bin is not built (cmake --build --preset default)" >&2
  exit 2
fi
bank=${1:-../shared/data/wsj-sample/train.mrg}
[ -f "$bank" ] || bank=examples/penn-sample.mrg
echo "treebank: $bank"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# One round trip; the warnings of the head table stay out of sight unless a tree fails.
roundtrip() {
  if ! "$bin" "$@" "$bank" >"$work/out" 2>"$work/err"; then
    grep -v -e '^Warning' -e '^LARGE' "$work/err" >&2
    exit 1
  fi
  tail -1 "$work/out"
}
rich=$(roundtrip --horizontal 2 --vertical 2 --head-path 2 --head-sister --complements \
  --adjacency --two-step --coordination)
plain=$(roundtrip)
echo "all features: $rich"
echo "h1 v1: $plain"
