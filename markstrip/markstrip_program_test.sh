#!/usr/bin/env bash
# Runs the built markstrip program on small files and checks its output, its messages
# and its exit status.  Usage: markstrip_program_test.sh PATH/TO/markstrip
set -u
prog=$(realpath "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# shellcheck source=/dev/null
source "$(dirname "${BASH_SOURCE[0]}")/../tests/program_check.sh"
cd "$work" || exit 1

printf 'a $x$ b\n' >in.txt
check "standard input when no file is named" 0 "a   b$nl" "" -- "$prog"

printf 'one %% comment\n' >one.tex
printf '\\emph{two}\n' >two.tex
check "files in order, a missing one reported" 0 "one $nl two $nl" \
  "markstrip: Cannot open missing.tex$nl" -- "$prog" one.tex missing.tex two.tex

mkdir sub
check "a directory named on the command line" 0 "" "markstrip: Cannot open sub$nl" \
  -- "$prog" sub

printf 'Intro \\input{chap} and \\include sec\nEnd\n' >main.tex
printf 'Chapter $$E=mc^2$$ text.\n' >chap.tex
printf 'sec' >sec
printf 'never read' >sec.tex
check "includes: name as written, else with .tex" 0 \
  "Intro  Chapter   text.$nl  and  sec${nl}End$nl" "" -- "$prog" main.tex

check "-i drops the included names" 0 "Intro    and  ${nl}End$nl" "" -- "$prog" -i main.tex
check "a flag after the file still counts" 0 "Intro    and  ${nl}End$nl" "" \
  -- "$prog" main.tex -i

check "unknown flag letters are reported and ignored" 0 "Intro    and  ${nl}End$nl" \
  "unknown flag -x${nl}unknown flag -q$nl" -- "$prog" -xiq main.tex

printf 'x \\input{gone} y\n' >broken.tex
check "an include that cannot be opened" 0 "x    y$nl" "markstrip: Cannot open gone$nl" \
  -- "$prog" broken.tex

printf 'a $$x$ b\n' >in.txt
check "unmatched display dollars" 0 "a   b$nl" \
  "markstrip: unmatched dollar signs, I will ignore that$nl" -- "$prog"

printf 'A \\input{b}\n' >a.tex
printf 'B \\input{a}\n' >b.tex
check "an include cycle ends with a message" 0 "A  B   $nl $nl" \
  "markstrip: include cycle: a is already being read, not following it$nl" -- "$prog" a.tex

timeout 20 "$prog" --help >out.txt 2>err.txt
status=$?
if [ "$status" = 0 ] && grep -q '^Usage: markstrip \[-i\] \[file ...\]' out.txt &&
  grep -q -- '-i ' out.txt && grep -q 'Exit status' out.txt && [ ! -s err.txt ]; then
  passed=$((passed + 1))
else
  failed=$((failed + 1))
  echo "FAILED: --help (status $status)"
fi

# Reading this file fails at once with an input/output error on Linux.
if [ -r /proc/self/mem ]; then
  check "a read error is reported" 0 "one $nl" \
    "markstrip: error reading /proc/self/mem: Input/output error$nl" \
    -- "$prog" /proc/self/mem one.tex
fi

if [ -w /dev/full ]; then
  printf 'text\n' >in.txt
  check "an output that cannot be written fails" 1 "" \
    "markstrip: error writing output: No space left on device$nl" \
    -- bash -c "\"$prog\" >/dev/full"
fi

finish "markstrip program"
