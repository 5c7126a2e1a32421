#!/usr/bin/env bash
# Runs the built tree converter under each of its mode names on small files, the example
# treebank and, when present, the shared WSJ sample, and checks standard output, standard
# error and exit status.  Usage: treeconv_program_test.sh PATH/TO/treeconv SOURCE_ROOT
set -u
prog=$(realpath "$1")
root=$(realpath "$2")
bin=$(dirname "$prog")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
CHECK_TIMEOUT=60
# shellcheck source=/dev/null
source "$(dirname "${BASH_SOURCE[0]}")/../../tests/program_check.sh"
cd "$work" || exit 1

# same NAME FILE_A FILE_B: the two files are equal.
same() {
  if cmp -s "$2" "$3"; then
    passed=$((passed + 1))
  else
    failed=$((failed + 1))
    echo "FAILED: $1"
    diff "$2" "$3" | head -5
  fi
}

for mode in pro2shf shf2pro to_right_linear ptb2pro ptb2shf; do
  if [ ! -L "$bin/$mode" ]; then
    echo "FAILED: the build made no link $bin/$mode"
    failed=$((failed + 1))
  fi
done
run() { "$bin/$1" "${@:2}"; }

# --- Modes on small files.
printf '2 (s,[(np,[(john_,[])]),(vp,[(walks_,[])])]).\ntree(s,[tree(a_,[])]).\n' >in.txt
check "pro2shf: bracketed to coded, frequencies dropped" 0 \
  "s(2:np(1:john_),vp(1:walks_))${nl}s(1:a_)$nl" "" -- run pro2shf

printf '2 s(2:np(1:john_),vp(1:walks_))\ns(1:a_)\n0.5 x\n' >coded.txt
check "shf2pro: coded to bracketed with frequencies" 0 \
  "2 (s,[(np,[(john_,[])]),(vp,[(walks_,[])])]).${nl}1 (s,[(a_,[])]).${nl}0.5 (x,[]).$nl" "" \
  -- run shf2pro coded.txt
check "shf2pro then pro2shf: the trees come back" 0 "" "" -- run shf2pro coded.txt back.pro
check "pro2shf reads what shf2pro writes" 0 \
  "s(2:np(1:john_),vp(1:walks_))${nl}s(1:a_)${nl}x$nl" "" -- run pro2shf back.pro

wide=""
for i in $(seq 1 17); do wide+="${wide:+,}(w_,[])"; done
{
  printf '(CNP,[(NN,[]),(ZCM,[]),(NN,[]),(ZCM,[]),(NN,[]),(KON,[]),(NN,[])]).\n'
  printf '(S,[(NP,[%s])]).\n' "$wide"
  printf '(CS,[(A,[]),(ZCM,[]),(B,[]),(ZCM,[]),(C,[])]).\n'
} >in.txt
check "to_right_linear: chains, a tree with 17 children left out" 0 \
  "(CNP,[(NN,[]),(ZCM,[]),(CNP@,[(NN,[]),(ZCM,[]),(CNP@,[(NN,[]),(KON,[]),(NN,[])])])]).${nl}(CS,[(A,[]),(ZCM,[]),(CS@,[(B,[]),(ZCM,[]),(C,[])])]).$nl" \
  "excluding tree-number: 2, node NP with 17 children$nl" -- run to_right_linear

printf '( (S (NP-SBJ (NNP John)) (VP (VBZ walks)) (, ,) (. .)) )\n(NP (CD 3:30))' >penn.txt
check "ptb2pro: Penn style to bracketed" 0 \
  "(S,[(NP-SBJ,[(NNP,[(John_,[])])]),(VP,[(VBZ,[(walks_,[])])]),(ZCM,[(ZCM_,[])]),(.,[(._,[])])]).${nl}(NP,[(CD,[(3ZCL30_,[])])]).$nl" \
  "" -- run ptb2pro penn.txt
check "ptb2shf: Penn style to coded, into an output file" 0 "" "" -- run ptb2shf penn.txt out.shf
check "ptb2shf output file" 0 "S(4:NP-SBJ(1:NNP(1:John_)),VP(1:VBZ(1:walks_)),ZCM(1:ZCM_),.(1:._))${nl}NP(1:CD(1:3ZCL30_))$nl" \
  "" -- cat out.shf
check "\"-\" names standard input and output" 0 "NP(1:CD(1:3ZCL30_))$nl" "" \
  -- bash -c "tail -n 1 penn.txt | '$bin/ptb2shf' - -"

for mode in pro2shf shf2pro to_right_linear ptb2pro ptb2shf; do
  : >empty.txt
  check "$mode: empty input, empty output" 0 "" "" -- run "$mode" empty.txt
  check "$mode: a missing input file" 1 "" "File <missing.txt> does not exist$nl" \
    -- run "$mode" missing.txt created.txt
done
[ -e created.txt ] && { echo "FAILED: an output file was created for a missing input"; failed=$((failed + 1)); }
check "an output file that cannot be opened" 1 "" "File <nodir/out.txt> cannot be opened$nl" \
  -- run pro2shf back.pro nodir/out.txt
cp back.pro keep.pro
check "the input file is never overwritten" 1 "" \
  "File <keep.pro> is the input file: not overwriting it$nl" -- run pro2shf keep.pro keep.pro
same "the input file is intact" back.pro keep.pro

# --- Program names and options.
ln -s "$prog" other
printf '(s,[]).\n' >in.txt
check "an unknown program name: no output, status 0" 0 "" "" -- ./other
check "the program under its own name does nothing" 0 "" "" -- "$prog" back.pro
timeout 20 "$bin/pro2shf" --help >out.txt 2>err.txt
status=$?
if [ "$status" = 0 ] && grep -q '^Usage: MODE \[INPUT \[OUTPUT\]\]' out.txt &&
  grep -q 'to_right_linear' out.txt && [ ! -s err.txt ]; then
  passed=$((passed + 1))
else
  failed=$((failed + 1))
  echo "FAILED: --help (status $status)"
fi
check "--help under any name" 0 "$(cat out.txt)$nl" "" -- ./other --help
check "too many arguments" 1 "" "Usage: $bin/pro2shf [INPUT [OUTPUT]] (see $bin/pro2shf --help)$nl" \
  -- "$bin/pro2shf" a b c

# --- Malformed input: a message naming the input, the tree and the line; the trees
# before it are written.
printf '(a,[]).\n(b,[(c_,[])])\n' >bad.pro
check "pro2shf: malformed bracketed input" 1 "a$nl" \
  "Error: bad.pro, tree 2, line 3: expected \".\" after the tree, found the end of the input$nl" \
  -- run pro2shf bad.pro
printf 's(1:a_)\ns(2:a_:b_)\n' >in.txt
check "shf2pro: malformed coded input" 1 "1 (s,[(a_,[])]).$nl" \
  "Error: standard input, tree 2, line 2: expected \",\" before child 2 of \"s\", found \":\"$nl" \
  -- run shf2pro
printf '(S (NP x))\n(S (N\377P y))\n' >in.txt
check "ptb2pro: a label the symbol tables refuse" 1 "(S,[(NP,[(x_,[])])]).$nl" \
  "Error: standard input, tree 2, line 2: the label \"N\\xFFP\" has a character the symbol tables refuse (byte 255)$nl" \
  -- run ptb2pro
mkdir adir
check "a directory as input" 1 "" \
  "Error: adir, tree 0, line 1: cannot read the input: Is a directory$nl" -- run pro2shf adir
if [ -w /dev/full ]; then
  check "a full disk is an error" 1 "" "Error: cannot write standard output: No space left on device$nl" \
    -- bash -c "'$bin/shf2pro' coded.txt >/dev/full"
fi
# A named output is replaced only when every tree was converted: a full disk (a file
# size limit of 4 KB) and malformed input leave the old file whole, and nothing beside.
for i in $(seq 1 400); do printf '(S (NP (DT the) (NN dog%d)) (VP (VBZ barks)))\n' "$i"; done >many.mrg
"$bin/ptb2pro" many.mrg many.pro 2>/dev/null
for mode in ptb2pro pro2shf; do
  input=many.mrg
  [ "$mode" = pro2shf ] && input=many.pro
  printf 'old output\n' >kept.txt
  check "$mode: a full disk keeps the old output" 1 "" \
    "Error: cannot write kept.txt: File too large$nl" \
    -- bash -c "trap '' XFSZ; ulimit -f 4; exec '$bin/$mode' $input kept.txt"
  expect "$mode: the old output after a full disk" [ "$(cat kept.txt)" = "old output" ]
done
check "malformed input keeps the old output" 1 "" \
  "Error: bad.pro, tree 2, line 3: expected \".\" after the tree, found the end of the input$nl" \
  -- run pro2shf bad.pro kept.txt
expect "the old output after malformed input" [ "$(cat kept.txt)" = "old output" ]
expect "no temporary file" [ -z "$(ls -A | grep '^\.kept\.txt\.')" ]
rm -f many.mrg many.pro kept.txt

# --- Treebanks: Penn style -> bracketed -> coded -> bracketed with frequency keeps every
# tree, label and word; ptb2shf gives what pro2shf gives.
roundtrip() {
  local name=$1 file=$2 trees=$3
  run ptb2pro "$file" "$name.pro" 2>"$name.err" || { failed=$((failed + 1)); echo "FAILED: $name: ptb2pro"; cat "$name.err"; return; }
  run pro2shf "$name.pro" "$name.shf" && run shf2pro "$name.shf" "$name.fpro" &&
    run ptb2shf "$file" "$name.shf2" || { failed=$((failed + 1)); echo "FAILED: $name: conversions"; return; }
  sed 's/^1 //' "$name.fpro" >"$name.back"
  same "$name: trees kept through pro2shf and shf2pro" "$name.pro" "$name.back"
  same "$name: ptb2shf equals ptb2pro then pro2shf" "$name.shf" "$name.shf2"
  local count
  count=$(wc -l <"$name.shf")
  if [ "$count" = "$trees" ]; then passed=$((passed + 1)); else
    failed=$((failed + 1)); echo "FAILED: $name: $count trees, wanted $trees"; fi
  # Every word of the Penn file is a terminal of the coded form, in order.
  local words_in words_out
  words_in=$(grep -o '[^ ()]\+)' "$file" | tr -d ')' | sed 's/,/ZCM/g; s/:/ZCL/g' | md5sum)
  words_out=$(grep -o '[^(:,]*_)' "$name.shf" | sed 's/_)$//' | md5sum)
  if [ "$words_in" = "$words_out" ]; then passed=$((passed + 1)); else
    failed=$((failed + 1)); echo "FAILED: $name: the words differ"; fi
}
roundtrip example "$root/examples/penn-sample.mrg" 300

data=$root/../shared/data/wsj-sample
if [ -f "$data/train.raw.mrg" ]; then
  roundtrip wsj "$data/train.raw.mrg" 3396
  run ptb2pro "$data/dev.mrg" dev.pro && run to_right_linear dev.pro dev.rl 2>dev.err
  if [ $? = 0 ] && [ "$(wc -l <dev.rl)" = 273 ] && [ ! -s dev.err ]; then passed=$((passed + 1)); else
    failed=$((failed + 1)); echo "FAILED: to_right_linear on the WSJ sample"; fi
else
  echo "skipped: the WSJ sample is not on this machine"
  skipped=$((skipped + 1))
fi

finish "treeconv program"
