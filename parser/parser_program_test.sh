#!/usr/bin/env bash
# Runs the built vartok-model and vartok-parse on the small grammars in testdata/ and
# checks what they print, the model folder they make and their exit statuses.  The
# expected parse counts and chart items are counted by hand (see the comments).
# Usage: parser_program_test.sh BIN_DIR TESTDATA_DIR
set -u
bin=$(realpath "$1")
data=$(realpath "$2")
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

# ---- vartok-model
check "model: no arguments" 2 "" \
  "Usage: vartok-model GRAMMAR_TEXT MODEL_DIR   (vartok-model --help tells more)$nl" -- run vartok-model
run_help=$("$bin/vartok-model" --help)
expect "model: --help" grep -q "^Usage: vartok-model GRAMMAR_TEXT MODEL_DIR" <<<"$run_help"

check "model: a grammar" 0 "" "vartok-model: compiling $data/english.gram ...
vartok-model: en: 9 nonterminals, 10 terminals, 11 terminal + 1 unary + 8 binary rules, 20 node records$nl" \
  -- run vartok-model "$data/english.gram" en
expect "model: its files" test -s en/grammar1.c -a -s en/.CodesList.bin1 -a -s en/.ChildPlace.bin1 \
  -a -s en/grammar1.txt -a -s en/manifest
expect "model: manifest stamp" grep -qx "format-version = 1" en/manifest
expect "model: manifest sizes" grep -qx "grammar1.binary-rules = 8" en/manifest
expect "model: no building folder left" test -z "$(ls -d en.* 2>/dev/null)"

# Replacing a model folder works; a folder that holds something else is left alone.
"$bin/vartok-model" "$data/dutch.gram" en 2>/dev/null
expect "model: replaced" grep -qx "grammar1.source = dutch.gram" en/manifest
mkdir keep && echo precious >keep/notes.txt
check "model: refuses a foreign folder" 1 "" \
  "vartok-model: keep exists, is not empty and is not a model folder: not touching it$nl" \
  -- run vartok-model "$data/english.gram" keep
expect "model: the foreign folder is untouched" test "$(ls keep)" = notes.txt
printf 'S NP ; a_ ; S NP ; NP b_ ; #\n' >bad.gram
"$bin/vartok-model" bad.gram badmodel 2>err.txt
expect "model: gramcomp refuses (status)" test $? = 1
expect "model: gramcomp refuses (message)" grep -q "gramcomp did not accept bad.gram" err.txt
expect "model: gramcomp's message follows" grep -q "unknown symbol b_" err.txt
expect "model: nothing made" test ! -e badmodel

# ---- vartok-parse
"$bin/vartok-model" "$data/english.gram" en 2>/dev/null
check "parse: no arguments" 2 "" \
  "Usage: vartok-parse [--penn | --count] [--lambda X] [--stats] [--progress]$nl                    [--one-grammar | --first-beam X --chart-beam X --[no-]tagging$nl                     --tag-beam X] MODEL_DIR$nl       (vartok-parse --help tells more)$nl" \
  -- run vartok-parse
check "parse: --penn and --count" 2 "" \
  "Usage: vartok-parse [--penn | --count] [--lambda X] [--stats] [--progress]$nl                    [--one-grammar | --first-beam X --chart-beam X --[no-]tagging$nl                     --tag-beam X] MODEL_DIR$nl       (vartok-parse --help tells more)$nl" \
  -- run vartok-parse --penn --count en
check "parse: not a model folder" 1 "" \
  "vartok-parse: keep/manifest: No such file or directory (not a model folder? vartok-model makes one)$nl" \
  -- run vartok-parse --count keep

# john sees mary with the dog: the PP under VP or NP, 2 parses, 19 items in them (6
# words, NP -> DT N and PP -> P NP with their dot-2 items, NP -> NP PP over "mary with
# the dog" (2), VP -> V NP over (1,3) and (1,6), VP -> VP PP (2), VP -> V * NP, S (2)).
# john , mary sees the old dog: "," is the terminal ZCM_; NP NP NP over "john , mary"
# gives 2 bracketings; 21 items (7 words, N -> ADJ N (2), NP -> DT N (2), VP -> V NP (2),
# the NP -> NP NP items over (0,1) (0,2) (1,2) (1,3) (0,3) and the dot-2 one over (0,2),
# S (2)).  john blorf mary: blorf is unknown, parsed as N and V; only V takes part: 7.
# An empty line ends its run with code 4; mary sees has no parse.
printf 'john sees mary with the dog\njohn , mary sees the old dog\njohn blorf mary\n\nmary sees\n' >in.txt
check "parse: --count" 0 "length:6  Number of parses:2
6 19
length:7  Number of parses:2
7 21
length:3  Number of parses:1
3 7
length:0  Number of parses:  0 (empty parse-forest)
0 0
length:2  Number of parses:  0 (no start items)
2 0
" "working with xxxunknown_ for (blorf_)
vartok-parse: line 4: empty input (exit code 4)
" -- run vartok-parse --count en

# The chosen trees.  john sees mary with the dog: the PP under VP (log10 -1.7 for the
# rules) or under NP (-1.8); with the same words the VP reading has posterior
# 1 / (1 + 10^-0.1) = 0.557 and its two own constituents (VP over "sees mary" and VP ->
# VP PP) outweigh the NP reading's two (0.443 each).  mary sees has no parse: the
# fallback tree, TOP over the likeliest tags (mary only NP, sees only V), under the
# start symbol; the empty line gets it too.
printf 'john sees mary with the dog\nmary sees\n\n' >in.txt
"$bin/vartok-parse" en <in.txt >out.txt 2>err.txt
expect "parse: trees, one line per input line" test "$(cat out.txt)" = "(S,[(NP,[(john_,[])]),(VP,[(VP,[(V,[(sees_,[])]),(NP,[(mary_,[])])]),(PP,[(P,[(with_,[])]),(NP,[(DT,[(the_,[])]),(N,[(dog_,[])])])])])]).
(S,[(TOP,[(NP,[(mary_,[])]),(V,[(sees_,[])])])]).
(S,[(TOP,[])])."
expect "parse: the fallback is reported" grep -q "^vartok-parse: line 2: no parse (exit code 6): the fallback tree$" err.txt
expect "parse: the disambiguation's lines" grep -q "^Recall rate: " err.txt
expect "parse: the blend line on standard error" grep -q "^CFPR (0.00%) + LRR (1.00%) + PaCh (0.00%)$" err.txt
"$bin/vartok-parse" --lambda 0.5 en <in.txt >/dev/null 2>err.txt
expect "parse: --lambda" grep -q "^CFPR (0.25%) + LRR (0.50%) + PaCh (0.25%)$" err.txt
check "parse: --lambda out of range" 2 "" "vartok-parse: --lambda needs a number from 0 to 1, not \"2\"
Usage: vartok-parse [--penn | --count] [--lambda X] [--stats] [--progress]$nl                    [--one-grammar | --first-beam X --chart-beam X --[no-]tagging$nl                     --tag-beam X] MODEL_DIR$nl       (vartok-parse --help tells more)$nl" \
  -- run vartok-parse --lambda 2 en

# Without an unknown-word terminal an unknown word ends its line's run with code 3.
# jan ziet marie: 7 items (3 words, WW -> WW NP (2), ZIN -> NW WW (2)); jan loopt: 4.
"$bin/vartok-model" "$data/dutch.gram" nl 2>/dev/null
printf 'jan ziet marie\njan kijkt\njan loopt\n' >in.txt
check "parse: unknown word, no unknown-word terminal" 0 "length:3  Number of parses:1
3 7
length:2  Number of parses:  0 (empty parse-forest)
2 0
length:2  Number of parses:1
2 4
" "Cannot find words kijkt_ and xxxunknown_
working with xxxunknown_ for (kijkt_)
vartok-parse: line 2: a word the grammar does not know, and no unknown-word terminal (exit code 3)
" -- run vartok-parse --count nl

# A model folder of another format version is refused.
sed -i 's/^format-version = 1$/format-version = 2/' nl/manifest
check "parse: another format version" 1 "" \
  "vartok-parse: nl is a model folder of format version 2; this program reads version 1 (rebuild the model with vartok-model)$nl" \
  -- run vartok-parse --count nl

finish parser_program
