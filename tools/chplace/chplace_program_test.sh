#!/usr/bin/env bash
# Runs the built chplace program on small codes files and checks the child-place file,
# its messages and its exit status.  Usage: chplace_program_test.sh PATH/TO/chplace
set -u
prog=$(realpath "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# shellcheck source=/dev/null
source "$(dirname "${BASH_SOURCE[0]}")/../../tests/program_check.sh"

carets="$nl^^^^^^^^^$nl"

# Each case runs in its own empty directory.
fresh() {
  rm -rf "$work/case" && mkdir "$work/case" && cd "$work/case" || exit 1
}

# records FILE INT...: the integers as little-endian int32.
records() {
  local file=$1
  shift
  perl -e 'print pack("l<*", @ARGV)' -- "$@" >"$file"
}

# places FILE: the entries as "left right" lines.
places() {
  od -An -v -td4 -w8 "$1" | awk '{ print $1, $2 }'
}

# expect_places NAME FILE TEXT
expect_places() {
  local got
  got=$(places "$2")
  if [ "$got" = "$3" ]; then passed=$((passed + 1)); else fail "$1: got '$got'"; fi
}

fresh
: >.CodesList.bin
check "an empty codes file" 0 "$carets" "" -- "$prog"
[ -f .ChildPlace.bin ] && [ ! -s .ChildPlace.bin ] && passed=$((passed + 1)) ||
  fail "an empty child-place file"

fresh
records .CodesList.bin 5 1 0 5 2 0 5 3 1
check "three records" 0 "$carets" "" -- "$prog"
expect_places "three records" .ChildPlace.bin "12 24$nl-1 -1$nl-1 -1"

fresh
records .CodesList.bin2 7 1 0 7 3 0
records .CodesList.bin 5 1 0 5 2 0
check "-N 2 reads and writes the files of grammar 2" 0 "$carets" "" -- "$prog" -N 2
expect_places "-N 2" .ChildPlace.bin2 "-1 12$nl-1 -1"
[ ! -e .ChildPlace.bin ] && passed=$((passed + 1)) || fail "-N 2 wrote .ChildPlace.bin"
check "-N 0 keeps the plain names" 0 "$carets" "" -- "$prog" -N 0
expect_places "-N 0" .ChildPlace.bin "12 -1$nl-1 -1"

fresh
check "a first further argument - is a usage error; nothing is opened" 1 "" "" -- "$prog" -
check "a second further argument -x is a usage error" 1 "" "" -- "$prog" /dev/null -x
check "an unknown option is a usage error" 1 "" "" -- "$prog" -q
records .CodesList.bin 5 1 0
check "... and writes nothing" 1 "" "" -- "$prog" -q
[ ! -e .ChildPlace.bin ] && passed=$((passed + 1)) || fail "a usage error wrote a file"

fresh
check "a negative grammar number" 1 "" "Err: grammar number is not legal (choose >= 0)$nl" \
  -- "$prog" -N -2
check "no codes file" 1 "" "Can't open .CodesList.bin$nl" -- "$prog"
check "no codes file of grammar 12" 1 "" "Can't open .CodesList.bin12$nl" -- "$prog" -N 12
check "a first argument that does not exist" 1 "" "File <nope> does not exist$nl" \
  -- "$prog" nope
check "a second argument that cannot be opened" 1 "" "File <no/such/file> cannot be opened$nl" \
  -- "$prog" /dev/null no/such/file
records .CodesList.bin 5 1 0
mkdir .ChildPlace.bin
check "a child-place file that cannot be opened" 1 "" "Can't open .ChildPlace.bin$nl" -- "$prog"

fresh
records .CodesList.bin 5 1 0 5 2 0
printf 'keep me\n' >notes.txt
check "the further arguments are opened, their contents untouched" 0 "$carets" "" \
  -- "$prog" .CodesList.bin notes.txt
[ "$(cat notes.txt)" = "keep me" ] && passed=$((passed + 1)) || fail "notes.txt was changed"
expect_places "with further arguments" .ChildPlace.bin "12 -1$nl-1 -1"

# A full disk (a file size limit of 4 KB) leaves the old child-place file whole.
fresh
records .CodesList.bin $(for i in $(seq 1 1000); do echo 5 "$i" 0; done)
printf 'old places' >.ChildPlace.bin
check "a full disk" 1 "$carets" "Err: cannot write .ChildPlace.bin$nl" \
  -- bash -c "trap '' XFSZ; ulimit -f 4; exec '$prog'"
[ "$(cat .ChildPlace.bin)" = "old places" ] && [ "$(ls -A | wc -l)" = 2 ] &&
  passed=$((passed + 1)) || fail "a full disk: the files changed: $(ls -A)"

timeout 20 "$prog" --help >"$work/out.txt" 2>"$work/err.txt"
if [ $? = 0 ] && grep -q '^Usage: chplace' "$work/out.txt" && [ ! -s "$work/err.txt" ]; then
  passed=$((passed + 1))
else
  fail "--help"
fi

finish "chplace program"
