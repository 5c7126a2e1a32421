#!/usr/bin/env bash
# vartok-parse as a line filter under GNU parallel: a model trained on the bundled
# example treebank (vartok-train, depth 2) parses the example's sentences, once in one
# process and once spread over two jobs (parallel --pipe --keep-order, a few lines per
# job); the two outputs must be equal line for line, with one line per input line (an
# empty line and a line without a parse among them).  The Penn-style trees are then
# scored by vartok-eval against the example's trees: every sentence is scored (same
# words), none is an error.
# Usage: parse_parallel_test.sh BIN_DIR EXAMPLES_DIR SCRIPTS_DIR
set -u
bin=$(realpath "$1")
examples=$(realpath "$2")
scripts=$(realpath "$3")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# shellcheck source=/dev/null
source "$(dirname "${BASH_SOURCE[0]}")/../tests/program_check.sh"
cd "$work" || exit 1

# A missing parallel fails the test: passing it by would let a broken setup go unseen.
if ! command -v parallel >/dev/null; then
  echo "GNU parallel is not installed (scripts/setup installs it)"
  exit 1
fi

"$bin/vartok-train" -d 2 "$examples/penn-sample.mrg" model 2>train.log ||
  { cat train.log; fail "vartok-train"; finish parse_parallel; exit 1; }
"$scripts/penn-words" -n 80 "$examples/penn-sample.mrg" >sentences.txt
"$scripts/penn-words" --trees -n 80 "$examples/penn-sample.mrg" >gold.mrg
{ cat sentences.txt; printf '\n. , .\n'; } >in.txt
lines=$(wc -l <in.txt)

"$bin/vartok-parse" --penn model <in.txt >single.txt 2>single.err
parallel --pipe --keep-order -N 7 -j2 "$bin/vartok-parse" --penn model <in.txt >parallel.txt \
  2>parallel.err
expect "one answer per input line" test "$(wc -l <single.txt)" = "$lines"
expect "parallel output equals the single process's" cmp -s single.txt parallel.txt
expect "the bracketed form too" cmp -s <("$bin/vartok-parse" model <in.txt 2>/dev/null) \
  <(parallel --pipe --keep-order -N 5 -j2 "$bin/vartok-parse" model <in.txt 2>/dev/null)

head -n 80 single.txt >test.mrg
"$bin/vartok-eval" --totals-only gold.mrg test.mrg >eval.txt
expect "every sentence scored" grep -Eq '^valid-sentences +80 ' eval.txt
expect "no error sentence" grep -Eq '^error-sentences +0 ' eval.txt
finish parse_parallel
