#!/usr/bin/env bash
# Runs the built gramcomp program on small grammars and checks its generated text
# against golden files, the codes file, its messages and its exit status.
# Usage: gramcomp_program_test.sh PATH/TO/gramcomp TESTDATA_DIR
# With UPDATE_GOLDEN=1 the golden files are rewritten from the program's output.
set -u
prog=$(realpath "$1")
data=$(realpath "$2")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# shellcheck source=/dev/null
source "$(dirname "${BASH_SOURCE[0]}")/../../tests/program_check.sh"
cd "$work" || exit 1

finished="finished with non-terminals...${nl}finished with terminals...$nl"

# golden NAME FILE GOLDEN: FILE must equal the golden file byte for byte.
golden() {
  if [ "${UPDATE_GOLDEN:-0}" = 1 ]; then
    cp "$2" "$data/$3"
  fi
  if cmp -s "$2" "$data/$3"; then
    passed=$((passed + 1))
  else
    fail "$1: $2 differs from $3"
    diff "$data/$3" "$2" | head -20
  fi
}

# Each case runs in its own directory, so that every codes file is its own.
fresh() {
  cd "$work" && rm -rf case && mkdir case && cd case || exit 1
}

# The codes file as "subtree own open" lines.
dump_codes() {
  od -An -v -td4 -w12 "$1" | awk '{ print $1, $2, $3 }'
}

# ---- generated text of small grammars -------------------------------------------
for g in example epsilon ten_rules; do
  fresh
  check "$g.gram compiles" 0 "" "$finished" -- "$prog" -i "$data/$g.gram" -o out.c
  golden "$g.gram" out.c "$g.c"
  [ -f .CodesList.bin ] && [ ! -s .CodesList.bin ] && passed=$((passed + 1)) ||
    fail "$g.gram: an empty codes file .CodesList.bin"
done

fresh
check "an undeclared second symbol stops the rules; # writes the rules before it" 0 "" \
  "${finished}7:Err: unknown symbol$nl" -- "$prog" -i "$data/undeclared.gram" -o out.c
golden "undeclared.gram" out.c undeclared.c

fresh
check "a grammar text in the subtree form with code lists and probabilities, -N 1" 0 "" \
  "$finished" -- "$prog" -N 1 -i "$data/subtrees.gram" -o out.c
golden "subtrees.gram" out.c subtrees.c
dump_codes .CodesList.bin1 >codes.txt
golden "subtrees.gram codes file" codes.txt subtrees.codes.txt
[ ! -e .CodesList.bin ] && passed=$((passed + 1)) || fail "-N 1 wrote .CodesList.bin"

# ---- the grammar and the command line --------------------------------------------
fresh
printf 'S NP VP ; john_ ; S NP VP ; NP john_ ; VP john_ ; #\n' >in.txt
"$prog" -i "$data/example.gram" >want.c 2>/dev/null
check "standard input to standard output" 0 "$(cat want.c)$nl" "$finished" -- "$prog"
printf 'S NP VP ; john_ ; S NP VP ; NP john_ ; VP john_ ; #\n' >in.txt
check "further arguments name the input and the output" 0 "" "$finished" \
  -- "$prog" "$data/example.gram" out.c
golden "positional output" out.c example.c
check "a further argument does not replace -i and -o" 0 "" "$finished" \
  -- "$prog" -i "$data/example.gram" -o out2.c nothing.gram other.c
golden "-i and -o kept" out2.c example.c
[ ! -e other.c ] && passed=$((passed + 1)) || fail "other.c was opened"

usage="Options: -i <inputfile>${nl}Options: -o <outputfile>${nl}Options: -N #    # is the grammar number$nl"
check "an unknown option prints the usage" 1 "$usage" "$prog: invalid option -- 'x'$nl" -- "$prog" -x
check "a third further argument prints the usage" 1 "$usage" "" -- "$prog" a b c

# A run that fails leaves every file as it was and no other file beside them.
unchanged() {
  [ "$(cat out.c)" = "old text" ] && [ "$(cat .CodesList.bin)" = "old codes" ] &&
    [ "$(ls -A | sort | tr '\n' ' ')" = "$(printf '%s\n' .CodesList.bin out.c $1 | sort | tr '\n' ' ')" ] &&
    passed=$((passed + 1)) || fail "$2: the files changed: $(ls -A | tr '\n' ' ')"
}
fresh
printf 'old text' >out.c
printf 'old codes' >.CodesList.bin
check "-N 3 ends before anything is written" 1 "" "Err: not legal ( -N<num>:  0<= <num> <= 2 )$nl" \
  -- "$prog" -N 3 -i "$data/example.gram" -o out.c
unchanged "" "-N 3"
check "a missing grammar file ends the run at once" 1 "" "Can't open missing.gram$nl" \
  -- "$prog" -i missing.gram -o out.c
unchanged "" "a missing grammar file"
mkdir folder
check "a folder as the grammar file ends the run at once" 1 "" "Can't open folder$nl" \
  -- "$prog" -i folder -o out.c
unchanged folder "a folder as the grammar file"
rmdir folder
# A full disk (a file size limit) meets the C text: the old files stay, whole.
check "a full disk" 1 "" "${finished}Err: cannot write out.c$nl" \
  -- bash -c "trap '' XFSZ; ulimit -f 4; exec '$prog' -i '$data/subtrees.gram' -o out.c"
unchanged "" "a full disk"
printf 'S ; a_ ; S a_ ] ; #\n' >bad.gram
check "a fatal error in the grammar text" 1 "" \
  "${finished}ERR: There were no codes yet$nl" -- "$prog" -i bad.gram -o out.c
unchanged "bad.gram" "a fatal error in the grammar text"
rm bad.gram

# The scanner is linear in the length of a symbol: 16 MB (after "#", where symbols
# are read and dropped) take about a second, where rescanning the growing symbol at
# every refill of the buffer took minutes.
fresh
{ printf 'S ; a_ ; S a_ ; # '; head -c 16000000 /dev/zero | tr '\0' A; echo; } >long.gram
CHECK_TIMEOUT=30 check "a 16 MB symbol" 0 "" "$finished" -- "$prog" -i long.gram -o out.c
rm long.gram
check "a negative grammar number" 1 "" "Err: grammar number is not legal (choose > 0)$nl" \
  -- "$prog" -N -1 -i "$data/example.gram" -o out.c

fresh
check "-N 2 names the files and every table" 0 "" "$finished" \
  -- "$prog" -N 2 -i "$data/example.gram" -o out.c
for want in '^#define IVGrammarNumber  2$' '^#define IVNonTSize2 3$' '^#define IVT2RSize  2$' \
  '^struct NTStruct IVNTArray2\[IVNonTSize2\] = {$' '^RDomain _T2NP_\[_T2NP_COUNT\] =  {0};$' \
  '^{"NP",_Rhs1T2NP_, _Rhs1T2NP_COUNT, ' '^struct R_AppsPlace IVT_R_Apps2\[IVT2RSize\] = {$' \
  '^double \*IVTheProbOf2 = NULL;$'; do
  grep -q "$want" out.c && passed=$((passed + 1)) || fail "-N 2: no line $want"
done
grep -q '^char CodeBINName2\[\] = ".CodesList.bin2";$' out.c &&
  grep -q '^char ChPlBINName2\[\] = ".ChildPlace.bin2";$' out.c && [ -f .CodesList.bin2 ] &&
  passed=$((passed + 1)) || fail "-N 2: file names"

fresh
check "an output file that cannot be opened" 1 "" "Can't open no/such/dir.c$nl" \
  -- "$prog" -i "$data/example.gram" -o no/such/dir.c
fresh
cp "$data/example.gram" g.gram
for args in "-i g.gram -o g.gram" "g.gram g.gram" "-o g.gram g.gram"; do
  # shellcheck disable=SC2086
  check "the grammar file is never overwritten: $args" 1 "" \
    "Err: g.gram is the input file: not overwriting it$nl" -- "$prog" $args
  cmp -s g.gram "$data/example.gram" && passed=$((passed + 1)) || fail "$args: g.gram changed"
done
cp "$data/example.gram" .CodesList.bin
check "the codes file is never the grammar file" 1 "" \
  "Err: .CodesList.bin is the input file: not overwriting it$nl" -- "$prog" -i .CodesList.bin -o out.c
cmp -s .CodesList.bin "$data/example.gram" && passed=$((passed + 1)) || fail ".CodesList.bin changed"
check "a grammar on standard input is not overwritten either" 1 "" \
  "Err: g.gram is the input file: not overwriting it$nl" -- bash -c "'$prog' -o g.gram <g.gram"
cmp -s g.gram "$data/example.gram" && passed=$((passed + 1)) || fail "standard input: g.gram changed"
fresh
rm -f .CodesList.bin
mkdir .CodesList.bin
check "a codes file that cannot be opened" 1 "" "Can't open .CodesList.bin$nl" \
  -- "$prog" -i "$data/example.gram" -o out.c

# ---- messages of the reader ------------------------------------------------------
fresh
printf '; a_ ; #\n' >in.txt
check "a grammar without nonterminals" 1 "" "Err: a grammar without non-terminals !$nl" -- "$prog" -o out.c
printf 'S ; ; #\n' >in.txt
check "a grammar without terminals" 1 "" \
  "finished with non-terminals...${nl}Err: a grammar without terminals !$nl" -- "$prog" -o out.c
printf 'S NP ; a_ ; S NP ; S ZZ ; NP a_ ; #\n' >in.txt
check "an undeclared first symbol" 0 \
  "6:Error: unknown symbol ZZ, (possibly missing underscores in terminals)$nl  -- $nl" \
  "$finished" -- "$prog" -o out.c
grep -q '^#define IVU0RSize  1$' out.c && grep -q '^#define IVT0RSize  0$' out.c &&
  passed=$((passed + 1)) || fail "the rules after the error were entered"
printf 'S NP ; a_ ; XX NP ; #\n' >in.txt
check "an undeclared left side" 0 "" "$finished$nl Error: %5: unknown symbol XX$nl" -- "$prog" -o out.c
printf 'S NP ; a_ ; NP a ; #\n' >in.txt
check "a terminal without underscore" 0 \
  "6:Error: unknown symbol a, (possibly missing underscores in terminals)$nl  -- $nl" \
  "$finished" -- "$prog" -o out.c
printf 'S NP ; a_ ; S NP NP ; S NP NP NP ; #\n' >in.txt
check "a third right-side symbol" 1 "" "${finished}8:Err: rule soort: TOO LONG  S-->NP NP NP $nl" \
  -- "$prog" -o out.c
printf 'S NP ; a_ ; S NP NP ; NP a_ x ; #\n' >in.txt
check "a symbol after a terminal rule" 1 "" "${finished}8:Err: rule soort: TOO LONG  NP-->a_  x $nl" \
  -- "$prog" -o out.c
printf 'S NP ; a_ ; S NP ; ; NP a_ ; #\n' >in.txt
check "an empty rule" 0 "1:Rule too short$nl" "$finished" -- "$prog" -o out.c
grep -q '^#define IVT0RSize  0$' out.c && passed=$((passed + 1)) || fail "reading went on"
printf 'S NP ; a_ , ; NP a_ + ; #\n' >in.txt
check "a comma outside codes and other characters" 0 "ERR$nl+" "$finished" -- "$prog" -o out.c
printf 'S NP [ ; a_ ; #\n' >in.txt
check "codes outside the rules" 1 "" "ERR: codes are only for rules$nl" -- "$prog" -o out.c
printf 'S NP ; a_ ; NP a_ ] ; #\n' >in.txt
check "a closing bracket without codes" 1 "" "${finished}ERR: There were no codes yet$nl" \
  -- "$prog" -o out.c
printf 'S NP ; a_ ; NP a_ [0 1 0, ; 1 1 0] ; ## -0.5 -0.5\n' >in.txt
check "a semicolon amid codes" 0 "Err: (;) appeared amid codes$nl" "$finished" -- "$prog" -o out.c
grep -q '^#define IVCodesSize0 2$' out.c && passed=$((passed + 1)) || fail "the codes were lost"
printf 'S NP ; a_ ; NP a_ [0 1 0, 1 x 0] ; #\n' >in.txt
check "a code with a name in it" 1 "" "$finished"'Err: line 1: "x" in a code list is not a number'"$nl" \
  -- "$prog" -o out.c
printf 'S NP ; a_ ;\nNP a_ ;\n' >in.txt
check "a grammar text without #" 1 "" \
  "${finished}Err: the grammar text ends without \"#\"; no tables were written$nl" -- "$prog" -o out.c
printf 'S NP ; a_ #\n' >in.txt
check "# before the rules" 1 "" \
  "finished with non-terminals...${nl}Err: \"#\" before the end of the terminal section$nl" \
  -- "$prog" -o out.c

# ---- tokens ----------------------------------------------------------------------
fresh
printf 'S NP@ S-SBJ NP^S VP%%%%%%NN -X- 12 ; 3rd_ ; S NP@ S-SBJ ; NP^S 3rd_ ; -X- VP%%%%%%NN ; 12 ;\n# 1.5 .5 5. . -.5 --2.0e-3\n' >in.txt
check "symbols and numbers of every form" 0 "" "$finished" -- "$prog" -o out.c
grep -q '^double IVTheProbOf0\[IVTheProbOfSize0\] = {$' out.c &&
  grep -q '^1.5, 0.5, 5.0, 0.0, -0.5, 0.002};$' out.c && passed=$((passed + 1)) ||
  fail "numbers: $(grep -A1 'double IVTheProbOf0' out.c)"
grep -q '{"VP%%%NN",_T0VP_P_P_PNN_, ' out.c && grep -q '^#define _T0NP_CS_COUNT 1$' out.c &&
  grep -q '^RDomain _T0NP_CS_\[_T0NP_CS_COUNT\] =  {0};$' out.c &&
  grep -q '^#define _Eps0_MX_M_COUNT 0$' out.c && passed=$((passed + 1)) ||
  fail "symbol names in identifiers"

timeout 20 "$prog" --help >"$work/out.txt" 2>"$work/err.txt"
if [ $? = 0 ] && grep -q '^Usage: gramcomp' "$work/out.txt" && [ ! -s "$work/err.txt" ]; then
  passed=$((passed + 1))
else
  fail "--help"
fi

finish "gramcomp program"
