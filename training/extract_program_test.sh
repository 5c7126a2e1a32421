#!/usr/bin/env bash
# Runs the built vartok-extract on small treebanks (and on the shared WSJ sample when the
# machine has it), then gramcomp and chplace on the grammar it wrote; checks files,
# messages and exit statuses.
# Usage: extract_program_test.sh PATH/TO/vartok-extract PATH/TO/gramcomp PATH/TO/chplace
set -u
prog=$(realpath "$1")
gramcomp=$(realpath "$2")
chplace=$(realpath "$3")
here=$(dirname "$(realpath "${BASH_SOURCE[0]}")")
wsj="$here/../../shared/data/wsj-sample/train.mrg"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# shellcheck source=/dev/null
source "$here/../tests/program_check.sh"
cd "$work" || exit 1

try="Try 'vartok-extract --help'.$nl"

# compiles GRAMMAR_DIR: gramcomp and chplace in the folder, and the sizes agree.
compiles() {
  local name=$1 dir=$2
  if ! (cd "$dir" && "$gramcomp" -i grammar.txt -o grammar.c >gramcomp.out 2>gramcomp.err &&
    "$chplace" >/dev/null); then
    fail "$name: gramcomp or chplace failed: $(cat "$dir/gramcomp.out" "$dir/gramcomp.err")"
    return
  fi
  local codes places
  codes=$(stat -c %s "$dir/.CodesList.bin")
  places=$(stat -c %s "$dir/.ChildPlace.bin")
  local records
  records=$(awk '$1 == "node-records" { print $2 }' "$dir/settings.txt")
  if [ "$codes" = $((records * 12)) ] && [ "$places" = $((records * 8)) ] &&
    ! grep -q . "$dir/gramcomp.out" && grep -q '^double IVTheProbOf0' "$dir/grammar.c"; then
    passed=$((passed + 1))
  else
    fail "$name: $records records, codes file $codes bytes, child places $places bytes"
    cat "$dir/gramcomp.out"
  fi
}

check "--help" 0 "$("$prog" --help)$nl" "" -- "$prog" --help
case $(cat "$work/out.txt") in
  "Usage: vartok-extract [options] TREEBANK OUTPUT_DIR"*) passed=$((passed + 1)) ;;
  *) fail "--help starts with the usage line" ;;
esac
check "no arguments" 1 "" "vartok-extract: give a treebank and an output folder$nl$try" -- "$prog"
check "depth 0" 1 "" "vartok-extract: --depth takes a whole number from 1 to 30$nl$try" -- \
  "$prog" -d 0 a b
check "depth 31" 1 "" "vartok-extract: --depth takes a whole number from 1 to 30$nl$try" -- \
  "$prog" --depth=31 a b
check "an unknown option" 1 "" "vartok-extract: unknown option --deep$nl$try" -- \
  "$prog" --deep 3 a b
check "a missing value" 1 "" "vartok-extract: option -u needs a value$nl$try" -- "$prog" a b -u
check "an unknown form" 1 "" "vartok-extract: --form is auto, penn, bracketed or coded$nl$try" -- \
  "$prog" -f xml a b
check "a negative threshold" 1 "" \
  "vartok-extract: --unknown-threshold takes a number of 0 or more$nl$try" -- "$prog" -u -1 a b
check "a missing treebank" 1 "" \
  "vartok-extract: cannot open absent.mrg: No such file or directory$nl" -- "$prog" absent.mrg out
[ ! -e out ] && passed=$((passed + 1)) || fail "a missing treebank made the output folder"

cat >toy.mrg <<'TREES'
(S (NP (DT the) (NN dog)) (VP (VBZ barks)))
(S (NP (DT the) (NN cat))
   (VP (VBZ sees) (NP (DT a) (NN dog))))
TREES
check "the toy treebank, quiet" 0 "" "" -- "$prog" -q -d 2 toy.mrg toy
for file in grammar.txt unary.c ngrams.txt words.arpa settings.txt; do
  [ -s "toy/$file" ] && passed=$((passed + 1)) || fail "toy/$file is missing or empty"
done
compiles "the toy grammar" toy
# With barks, cat, sees and a made unknown, counted by hand: 26 distinct subtrees of depth
# at most 2 (S 6, NP 8, VP 6, DT 2, NN 2, VBZ 1, sss 1), 36 counted (T1 13, T2 21, sss 2),
# 10 rules, 48 nonterminal nodes that are no substitution site.
check "progress lines" 0 "" "vartok-extract: read 2 trees (penn), 8 words
vartok-extract: extracted 26 distinct subtrees (36 counted), 4 words made unknown
vartok-extract: numbered 26 subtrees: 10 rules, 48 node records
vartok-extract: wrote toy2/grammar.txt, unary.c, ngrams.txt, words.arpa, settings.txt
" -- "$prog" -d 2 -u 1 toy.mrg toy2

printf '(S (NP (DT the) (NN dog))\n' >broken.mrg
check "an unfinished tree" 1 "" \
  "Error: broken.mrg, tree 1, line 2: the input ends inside the node \"S\"$nl" -- \
  "$prog" -q broken.mrg broken
printf 's(2:np(1:a_),b_)\n' >sisters.shf
check "a word with sister nodes" 1 "" \
  "vartok-extract: sisters.shf, tree 1: the word b_ under s has sister nodes; every word must be the only child of its tag$nl" -- \
  "$prog" -q sisters.shf sisters

if [ -f "$wsj" ]; then
  # The first 200 trees keep the test quick; bench/training runs the whole sample.
  head -n 200 "$wsj" >wsj.mrg
  check "the WSJ sample, depth 2" 0 "" "" -- "$prog" -q -d 2 wsj.mrg wsj
  compiles "the WSJ sample grammar" wsj
  grep -qx "trees 200" wsj/settings.txt && passed=$((passed + 1)) || fail "200 WSJ trees"
  check "the WSJ sample again" 0 "" "" -- "$prog" -q -d 2 wsj.mrg wsj-again
  for file in grammar.txt unary.c ngrams.txt words.arpa settings.txt; do
    cmp -s "wsj/$file" "wsj-again/$file" && passed=$((passed + 1)) || fail "$file differs between runs"
  done
else
  skipped=$((skipped + 1))
  echo "skipped: no WSJ sample at $wsj"
fi

finish vartok_extract_program
