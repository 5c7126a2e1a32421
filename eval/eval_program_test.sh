#!/usr/bin/env bash
# Runs the built vartok-eval on small files and checks its output, its messages and its
# exit status.  The fixture is the one of Scoring_test.cpp, where every count is worked
# out by hand; the counts of the option runs are worked out below.
# Usage: eval_program_test.sh PATH/TO/vartok-eval
set -u
prog=$(realpath "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# shellcheck source=/dev/null
source "$(dirname "${BASH_SOURCE[0]}")/../tests/program_check.sh"
cd "$work" || exit 1

words() {  # words FROM TO: (NNS wFROM) ... (NNS wTO)
  local k
  for ((k = $1; k <= $2; k++)); do printf ' (NNS w%d)' "$k"; done
}

cat >gold.mrg <<EOF
(TOP (S (\`\` \`\`) (NP-SBJ-1 (NNS Prices)) (VP (VBD picked) (PRT (RP up)) (, ,)) (NP (NNS traders)) (VP (VBD said) (S (-NONE- *T*-1))) (. .) ('' '')))
(TOP (S (NP (PRP It)) (VP (VBD rose) (NP (CD 5) (NN %))) (. .)))
(TOP (SINV (\`\` \`\`) (S (VP (VB Sell))) (, ,) ('' '') (VP (VBD said)) (NP (DT a) (NN trader)) (. .)))
(TOP (S (NP$(words 1 40)) (VP (VBD ended)) (. .)))
(TOP (S (NP (PRP He)) (VP (VBD left)) (. .)))
(TOP (FRAG (NP (NN Ouch)) (. !)))
EOF
cat >test.mrg <<EOF
(TOP (S (\`\` \`\`) (NP (NNS Prices)) (VP (VBD picked) (ADVP (RB up))) (, ,) (NP (NP (NNS traders))) (VP (VBD said)) (. .) ('' '')))
(TOP (S (NP (PRP It)) (VP (VBD rose) (NP (CD 5))) (. .)))
(TOP (S (\`\` \`\`) (VP (VB Sell)) (PRN (, ,) ('' '')) (VP (VBD said) (NP (DT a) (NN trader))) (. .)))
(TOP (S (NP (NP$(words 1 20)) (NP$(words 21 40))) (VP (VBD ended)) (. .)))
(TOP (S (NP (PRP He)) (VP (VBD left)) (. .)))
EOF

header="    id  length  status  recall  precision  matched  gold  test  words  tags$nl"
totals="== totals ==            all  length<=40
sentences                 6           5
error-sentences           2           2
skipped-sentences         0           0
valid-sentences           4           3
matched-brackets         14          11
gold-brackets            17          14
test-brackets            19          14
recall                82.35       78.57
precision             73.68       78.57
f-measure             77.78       78.57
complete-match        25.00       33.33
words                    52          11
correct-tags             51          10
tagging-accuracy      98.08       90.91$nl"
missing="vartok-eval: test.mrg has 5 trees, gold.mrg has 6: the last gold sentence has no test tree and counts as an error$nl"
errors="vartok-eval: 2 of 6 sentences are errors, left out of the totals (the first: sentence 2, length differs: gold 5 words, test 4)$nl"

check "the fixture: sentences and totals" 0 "$header\
     1       5  ok      100.00      85.71        6     6     7      5     4
     2       4  error   length differs: gold 5 words, test 4
     3       4  ok       40.00      50.00        2     5     4      4     4
     4      41  ok      100.00      60.00        3     3     5     41    41
     5       2  ok      100.00     100.00        3     3     3      2     2
     6       1  error   no test tree

$totals" "$missing$errors" -- "$prog" gold.mrg test.mrg

check "--totals-only" 0 "$totals" "$missing$errors" -- "$prog" --totals-only gold.mrg test.mrg

# The same trees spread over lines (a bracket per line) score the same.
sed 's/ (/\n  (/g' test.mrg >spread.mrg
"$prog" gold.mrg test.mrg >one-per-line.txt 2>/dev/null
check "trees over several lines" 0 "$(cat one-per-line.txt)$nl" \
  "${missing//test.mrg/spread.mrg}$errors" -- "$prog" gold.mrg spread.mrg

# --cutoff 4: the second column holds sentences 2, 3, 5 and 6 (lengths 4, 4, 2, 1);
# 2 and 6 are errors, so 3 and 5 count: matched 2+3 = 5, gold 5+3 = 8, test 4+3 = 7;
# recall 5/8 = 62.50, precision 5/7 = 71.43, F 10/15 = 66.67; complete 1 of 2 = 50.00;
# tags 4+2 = 6 of 6.
"$prog" --totals-only --cutoff 4 gold.mrg test.mrg >out4.txt 2>/dev/null
expect "--cutoff 4" diff - out4.txt <<'EOF'
== totals ==            all   length<=4
sentences                 6           4
error-sentences           2           2
skipped-sentences         0           0
valid-sentences           4           2
matched-brackets         14           5
gold-brackets            17           8
test-brackets            19           7
recall                82.35       62.50
precision             73.68       71.43
f-measure             77.78       66.67
complete-match        25.00       50.00
words                    52           6
correct-tags             51           6
tagging-accuracy      98.08      100.00
EOF

# --max-length 4 skips sentences 1 (length 5) and 4 (41); 6 has no test tree and stays an
# error.  Left: 3 and 5, the counts of the --cutoff 4 column, in both columns.
"$prog" --max-length 4 gold.mrg test.mrg >skip.txt 2>/dev/null
expect "--max-length 4: skipped lines" grep -qx '     1       5  skip    longer than 4 words' skip.txt
expect "--max-length 4: the long one" grep -qx '     4      41  skip    longer than 4 words' skip.txt
expect "--max-length 4: skipped" grep -qx 'skipped-sentences         2           1' skip.txt
expect "--max-length 4: valid" grep -qx 'valid-sentences           2           2' skip.txt
expect "--max-length 4: F" grep -qx 'f-measure             66.67       66.67' skip.txt

# More test trees than gold trees: the extra ones are not scored.
head -2 gold.mrg >gold2.mrg
head -3 test.mrg >test3.mrg
check "more test trees than gold trees" 0 "$header\
     1       5  ok      100.00      85.71        6     6     7      5     4
     2       4  error   length differs: gold 5 words, test 4
" "vartok-eval: test3.mrg has 3 trees, gold2.mrg has 2: the last test tree is not scored
vartok-eval: 1 of 2 sentences is an error, left out of the totals (sentence 2, length differs: gold 5 words, test 4)$nl" \
  -- sh -c "'$prog' gold2.mrg test3.mrg | head -3"

# Several trees missing or extra.  test3.mrg holds test trees 1-3: gold sentences 4-6 have
# none and 2 is an error, 4 errors in all.
check "several test trees missing" 0 "" \
  "vartok-eval: test3.mrg has 3 trees, gold.mrg has 6: the last 3 gold sentences have no test tree and count as errors
vartok-eval: 4 of 6 sentences are errors, left out of the totals (the first: sentence 2, length differs: gold 5 words, test 4)$nl" \
  -- sh -c "exec '$prog' gold.mrg test3.mrg >/dev/null"
check "several test trees extra" 0 "" \
  "vartok-eval: test.mrg has 5 trees, gold2.mrg has 2: the last 3 test trees are not scored
vartok-eval: 1 of 2 sentences is an error, left out of the totals (sentence 2, length differs: gold 5 words, test 4)$nl" \
  -- sh -c "exec '$prog' gold2.mrg test.mrg >/dev/null"

# Empty files: nothing to score, every ratio 0.00.
: >empty.mrg
"$prog" --totals-only empty.mrg empty.mrg >empty.txt 2>empty.err
status=$?
expect "empty files: status" test "$status" = 0
expect "empty files: no sentence" grep -qx 'sentences                 0           0' empty.txt
expect "empty files: F" grep -qx 'f-measure              0.00        0.00' empty.txt
expect "empty files: no message" test ! -s empty.err

# Unreadable input: the file and the line, nothing on standard output.
{ head -4 test.mrg; printf '(TOP (S (NP (PRP He))\n  (VP (VBD left)) (. .))\n'; } >open.mrg
check "a tree left open" 1 "" \
  "vartok-eval: open.mrg, line 7: the tree begun on line 5 is not closed at the end of the file (1 \")\" missing)$nl" \
  -- "$prog" gold.mrg open.mrg
printf '(TOP (X a))\nx (TOP (X b))\n' >stray.mrg
check "text outside a tree in the gold file" 1 "" \
  "vartok-eval: stray.mrg, line 2: text outside a tree: \"x\"$nl" -- "$prog" stray.mrg test.mrg
check "a missing file" 1 "" "vartok-eval: cannot open nosuch.mrg: No such file or directory$nl" \
  -- "$prog" gold.mrg nosuch.mrg
mkdir folder
check "a folder" 1 "" "vartok-eval: cannot read folder: Is a directory$nl" \
  -- "$prog" folder test.mrg
if [ -w /dev/full ]; then
  check "output that cannot be written" 1 "" "vartok-eval: writing the output failed$nl" \
    -- sh -c "exec '$prog' gold.mrg gold.mrg >/dev/full"
fi

# The command line.
usage="Usage: vartok-eval [--totals-only] [--cutoff N] [--max-length N] GOLD TEST
       (vartok-eval --help tells more)$nl"
check "no files" 2 "" "$usage" -- "$prog"
check "one file" 2 "" "$usage" -- "$prog" gold.mrg
check "three files" 2 "" "$usage" -- "$prog" gold.mrg test.mrg test.mrg
check "an unknown option" 2 "" "vartok-eval: unknown option --quiet$nl$usage" \
  -- "$prog" --quiet gold.mrg test.mrg
check "--cutoff without a number" 2 "" "vartok-eval: --cutoff needs a whole number$nl$usage" \
  -- "$prog" gold.mrg test.mrg --cutoff
check "--max-length with a bad number" 2 "" \
  "vartok-eval: --max-length needs a whole number$nl$usage" -- "$prog" --max-length 4x gold.mrg test.mrg

"$prog" --help >help.txt 2>help.err
status=$?
expect "--help: status" test "$status" = 0
expect "--help: usage" grep -q '^Usage: vartok-eval \[--totals-only\]' help.txt
for key in sentences error-sentences skipped-sentences valid-sentences matched-brackets \
  gold-brackets test-brackets recall precision f-measure complete-match words correct-tags \
  tagging-accuracy; do
  expect "--help names the total $key" grep -qw -- "$key" help.txt
done
expect "--help: exit status" grep -q 'for a wrong' help.txt
expect "--help: nothing on standard error" test ! -s help.err

finish vartok_eval_program
