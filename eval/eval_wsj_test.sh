#!/usr/bin/env bash
# vartok-eval on the shared WSJ development set (exit 77, skipped, when the machine does
# not have it):
#  - dev.mrg against itself: no error sentence and 100.00 for every total;
#  - the original annotation dev.raw.mrg (function tags, indices, empty elements) as gold
#    and dev.mrg as test: the same words in every sentence, every test bracket found
#    (precision 100.00: dev.mrg only drops brackets, where it collapsed the X over X
#    chains that removing the empty elements left) and every tag equal.
# Usage: eval_wsj_test.sh PATH/TO/vartok-eval WSJ_SAMPLE_DIR
set -u
prog=$(realpath "$1")
data=$2
if [ ! -f "$data/dev.mrg" ] || [ ! -f "$data/dev.raw.mrg" ]; then
  echo "no WSJ sample at $data: skipped"
  exit 77
fi
data=$(realpath "$data")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# shellcheck source=/dev/null
source "$(dirname "${BASH_SOURCE[0]}")/../tests/program_check.sh"
cd "$work" || exit 1

total() {  # total FILE KEY: "ALL SHORT"
  awk -v key="$2" '$1 == key { print $2, $3 }' "$1"
}

score() {  # score NAME OUTPUT GOLD TEST: the totals into OUTPUT, status 0, no message
  "$prog" --totals-only "$data/$3" "$data/$4" >"$2" 2>"$1.err"
  local status=$?
  expect "$1: status 0 (got $status)" test "$status" = 0
  expect "$1: no message" test ! -s "$1.err"
  expect "$1: no error sentence" test "$(total "$2" error-sentences)" = "0 0"
}

trees=$(grep -c . "$data/dev.mrg")

score self self.txt dev.mrg dev.mrg
expect "self: every tree a sentence" test "$(total self.txt sentences | cut -d' ' -f1)" = "$trees"
expect "self: every sentence valid" test "$(total self.txt valid-sentences | cut -d' ' -f1)" = "$trees"
for key in recall precision f-measure complete-match tagging-accuracy; do
  expect "self: $key" test "$(total self.txt "$key")" = "100.00 100.00"
done

score raw raw.txt dev.raw.mrg dev.mrg
expect "raw: precision" test "$(total raw.txt precision)" = "100.00 100.00"
expect "raw: tagging accuracy" test "$(total raw.txt tagging-accuracy)" = "100.00 100.00"
expect "raw: the same words" test "$(total raw.txt words)" = "$(total self.txt words)"

finish vartok_eval_wsj_self
