#!/usr/bin/env bash
# Runs the built vartok-train on small treebanks (and on the first trees of the shared WSJ
# sample when the machine has it): the model folder it makes, its manifest, that the same
# input and options give a byte-identical folder, that vartok-parse reads the model, and
# the messages and statuses.
# Usage: train_program_test.sh BIN_DIR
set -u
bin=$(realpath "$1")
here=$(dirname "$(realpath "${BASH_SOURCE[0]}")")
wsj="$here/../../shared/data/wsj-sample/train.mrg"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# shellcheck source=/dev/null
source "$here/../tests/program_check.sh"
cd "$work" || exit 1

try="Try 'vartok-train --help'.$nl"

# every file a manifest names exists, and the folder holds nothing else
files_registered() {
  local dir=$1 names
  names=$(awk -F' = ' '$1 ~ /^grammar[12]\.(text|tables|codes|child-places|settings|unary-chains|tag-ngrams|word-ngrams)$/ { print $2 }' \
    "$dir/manifest" | sort)
  [ "$names" = "$(cd "$dir" && ls -A | grep -vx manifest | sort)" ]
}

help=$("$bin/vartok-train" --help)
expect "--help" grep -q "^Usage: vartok-train \[options\] TREEBANK MODEL_DIR" <<<"$help"
expect "--help lists the binarization" grep -q -- "--binarize HOW" <<<"$help"
check "no arguments" 2 "" "vartok-train: give a treebank and a model folder$nl$try" -- run vartok-train
check "a bad binarization" 2 "" "vartok-train: --binarize is right or head$nl$try" -- \
  run vartok-train -b left a b
check "a bad unknown-word class" 2 "" "vartok-train: --unknown is generic or signatures$nl$try" -- \
  run vartok-train --unknown english a b
check "a Markov option without head binarization" 2 "" \
  "vartok-train: --vertical is an option of --binarize head$nl$try" -- \
  run vartok-train -b right --vertical 2 a b
check "one and two grammars at once" 2 "" \
  "vartok-train: --two-grammar and --one-grammar exclude each other$nl$try" -- \
  run vartok-train --two-grammar --one-grammar toy.mrg m
check "a horizontal order out of range" 2 "" "vartok-train: --horizontal is 0, 1 or 2$nl$try" -- \
  run vartok-train -b head --horizontal 3 a b
check "a missing treebank" 1 "" \
  "vartok-train: cannot open absent.mrg: No such file or directory$nl" -- run vartok-train absent.mrg m
expect "a missing treebank makes no folder" test ! -e m -a -z "$(ls -d m.* 2>/dev/null)"

cat >toy.mrg <<'TREES'
(TOP (S (NP (DT the) (NN dog)) (VP (VBZ barks))))
(TOP (S (NP (DT the) (NN cat)) (VP (VBZ sees) (NP (DT a) (NN dog))) (. .)))
TREES
check "the toy treebank" 0 "" "" -- run vartok-train -q -u 0 toy.mrg toy
expect "the toy model's files are all registered" files_registered toy
expect "manifest: the treebank" grep -qx "training.treebank = toy.mrg" toy/manifest
expect "manifest: its size" grep -qx "training.treebank-bytes = $(stat -c %s toy.mrg)" toy/manifest
# two grammars with the tag model, head-driven Markov binarization with parent annotation
# and signatures are vartok-train's defaults
expect "manifest: two grammars" grep -qx "grammars = 2" toy/manifest
expect "manifest: the tag model" grep -qx "training.tag-model = yes" toy/manifest
expect "manifest: the binarization" grep -qx "training.binarize = head" toy/manifest
expect "manifest: parent annotation" grep -qx "training.markov.vertical = 2" toy/manifest
expect "manifest: the unknown words" grep -qx "training.unknown = signatures" toy/manifest
expect "manifest: the word n-grams" grep -qx "grammar1.word-ngrams = grammar1.words.arpa" toy/manifest
# the, dog, barks, cat, sees, a, ZPT and SMARKER; the two sentences start with "the"
expect "word unigrams" grep -qx "ngram 1=8" toy/grammar1.words.arpa
expect "word bigram of the start" grep -q "	SMARKER the$" toy/grammar1.words.arpa
expect "no scratch folder left" test -z "$(ls -d toy.[tb]* 2>/dev/null)"
# Right-linear, S over NP, VP and "." is binarized to S -> NP S@, S@ -> VP ZPT; the
# sentence below has one parse: TOP(S(NP(the dog) S@(VP(sees NP(the cat)) ZPT(.)))).
"$bin/vartok-train" -q -u 0 -b right --unknown generic --one-grammar toy.mrg toy-right
expect "manifest: right-linear" grep -qx "training.binarize = right" toy-right/manifest
expect "--one-grammar: no second grammar" test ! -e toy-right/grammar2.txt
printf 'the dog sees the cat .\n' >in.txt
check "vartok-parse reads the model" 0 "length:6  Number of parses:1$nl" "" -- \
  bash -c "'$bin/vartok-parse' --count toy-right | head -1"

# The same treebank and options give the same folder, also when it replaces a model.
"$bin/vartok-train" -q -u 0 toy.mrg again
expect "a second run gives the same folder" diff -r toy again
cp toy/manifest old-manifest
"$bin/vartok-train" -q -u 0 -d 2 toy.mrg toy
expect "a rerun with other options replaces the model" grep -qx "training.depth = 2" toy/manifest
"$bin/vartok-train" -q -u 0 toy.mrg toy
expect "and back" cmp -s toy/manifest old-manifest

mkdir keep && echo precious >keep/notes.txt
check "a folder that is no model folder" 1 "" \
  "vartok-train: keep exists, is not empty and is not a model folder: not touching it$nl" -- \
  run vartok-train -q toy.mrg keep
expect "the foreign folder is untouched" test "$(ls keep)" = notes.txt
printf '(S (NP (DT the) (NN dog))\n' >broken.mrg
check "an unfinished tree" 1 "" \
  "Error: broken.mrg, tree 1, line 2: the input ends inside the node \"S\"$nl" -- \
  run vartok-train -q broken.mrg broken
expect "an unfinished tree makes no folder" test -z "$(ls -d broken broken.[tb]* 2>/dev/null)"

check "head-driven Markov binarization with signatures" 0 "" "" -- \
  run vartok-train -q -b head --horizontal 2 --vertical 1 --unknown signatures toy.mrg head
expect "manifest: the Markov options" grep -qx "training.markov.vertical = 1" head/manifest
expect "manifest: the unknown-word classes" grep -qx "training.unknown = signatures" head/manifest
# Seen once: barks and sees (class fSx: a final "s"), cat (too short for a class), "."
# (its name ZPT is capitalised: iCAP) and a.
expect "signature terminals" grep -q "xxxunknownfSx_ xxxunknown_ xxxunknowniCAP_ ;" head/grammar1.txt

# A two-grammar model of the bundled treebank: grammar 1 the PCFG, grammar 2 the DOP
# grammar, both with the tag model; vartok-parse answers every line in both modes, a
# sentence that the PCFG cannot parse with the fallback tree and the line's message.
sample="$here/../examples/penn-sample.mrg"
"$bin/vartok-train" -q --two-grammar --tag-model -d 2 "$sample" two 2>/dev/null
expect "two grammars: the manifest" grep -qx "grammars = 2" two/manifest
expect "two grammars: grammar 1 is the PCFG, grammar 2 has more records" awk -F' = ' '
  $1 == "grammar1.node-records" { a = $2 } $1 == "grammar2.node-records" { b = $2 }
  $1 == "grammar1.subtrees" { s = $2 } END { exit !(a == s && b > a) }' two/manifest
expect "two grammars: the training lines" grep -qx "training.first-depth = 1" two/manifest
expect "two grammars: the tag model in both" grep -q "^xxxBI " two/grammar2.txt
expect "two grammars: files registered" files_registered two
"$here/../scripts/penn-words" -n 20 "$sample" >two.txt
printf 'the\n' >>two.txt
for mode in "" "--tagging --first-beam 2" "--one-grammar"; do
  # shellcheck disable=SC2086
  "$bin/vartok-parse" --penn $mode two <two.txt >two.mrg 2>two.err
  expect "two grammars ($mode): a line per line" test "$(wc -l <two.mrg)" = 21
  expect "two grammars ($mode): no fallback for the treebank's sentences" \
    test "$(grep -c 'fallback' two.err)" = 1
done
expect "two grammars: the PCFG's empty forest" grep -q "^Empty-forest from first grammar$" <(
  printf 'the\n' | "$bin/vartok-parse" two 2>&1 >/dev/null)

if [ -f "$wsj" ]; then
  head -n 300 "$wsj" >wsj.mrg
  for options in "-d 2 -b right --unknown generic" "-d 2"; do
    # shellcheck disable=SC2086
    "$bin/vartok-train" -q $options wsj.mrg wsj-a 2>/dev/null
    # shellcheck disable=SC2086
    "$bin/vartok-train" -q $options wsj.mrg wsj-b 2>/dev/null
    expect "WSJ ($options): a model" test -s wsj-a/grammar1.c
    expect "WSJ ($options): the same folder twice" diff -r wsj-a wsj-b
    expect "WSJ ($options): files registered" files_registered wsj-a
    rm -rf wsj-a wsj-b
  done
else
  skipped=$((skipped + 1))
  echo "skipped: no WSJ sample at $wsj"
fi

finish vartok_train_program
