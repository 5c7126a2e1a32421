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

expect() {  # expect NAME CONDITION...
  local name=$1
  shift
  if "$@"; then passed=$((passed + 1)); else fail "$name"; fi
}

total() {  # total FILE KEY: "ALL SHORT"
  awk -v key="$2" '$1 == key { print $2, $3 }' "$1"
}

trees=$(grep -c . "$data/dev.mrg")

"$prog" --totals-only "$data/dev.mrg" "$data/dev.mrg" >self.txt 2>self.err
status=$?
expect "self: status 0" test "$status" = 0
expect "self: no message" test ! -s self.err
expect "self: every tree a sentence" test "$(total self.txt sentences | cut -d' ' -f1)" = "$trees"
expect "self: every sentence valid" test "$(total self.txt valid-sentences | cut -d' ' -f1)" = "$trees"
expect "self: no error sentence" test "$(total self.txt error-sentences)" = "0 0"
for key in recall precision f-measure complete-match tagging-accuracy; do
  expect "self: $key" test "$(total self.txt "$key")" = "100.00 100.00"
done

"$prog" --totals-only "$data/dev.raw.mrg" "$data/dev.mrg" >raw.txt 2>raw.err
status=$?
expect "raw: status 0" test "$status" = 0
expect "raw: no message" test ! -s raw.err
expect "raw: no error sentence" test "$(total raw.txt error-sentences)" = "0 0"
expect "raw: precision" test "$(total raw.txt precision)" = "100.00 100.00"
expect "raw: tagging accuracy" test "$(total raw.txt tagging-accuracy)" = "100.00 100.00"
expect "raw: the same words" test "$(total raw.txt words)" = "$(total self.txt words)"

finish vartok_eval_wsj_self
