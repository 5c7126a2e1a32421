#!/usr/bin/env bash
# Reading a treebank into memory: arbora-batch against NLTK's bracketed corpus
# reader, on the same trees.
#
#   bench/workbench/compare_reader.sh [RUNS]
#
# Builds the corpora from the WSJ sample (../shared/data/wsj-sample/{train,dev}.mrg,
# 3,669 trees): one, ten and forty copies in the corpus notation (penn2corpus.py
# beside this script) and ten copies in Penn style. Times `arbora-batch CORPUS
# stats` (reading with the full label statistics) on each, best of RUNS (default
# 3), and, when python3-nltk is installed (scripts/setup installs it),
# BracketParseCorpusReader's list(parsed_sents()) on the ten Penn copies once.
# Time is CPU time (user + system, which other load on the machine disturbs far
# less than the wall clock; the wall clock is shown too), memory the peak
# resident set, both of the whole process, from GNU time. The last line holds
# the ratios and the linearity figures. Installs nothing; builds nothing.
set -euo pipefail
cd "$(dirname "$0")/../.."
runs=${1:-3}
bin=${BUILD_DIR:-build}/bin/arbora-batch
data=../shared/data/wsj-sample
python=/usr/bin/python3
if [ ! -x "$bin" ]; then
  echo "compare_reader: $bin is not built yet" >&2
  exit 1
fi
if [ ! -f "$data/train.mrg" ] || [ ! -f "$data/dev.mrg" ]; then
  echo "compare_reader: the WSJ sample is not at $data" >&2
  exit 1
fi
if [ ! -x /usr/bin/time ]; then
  echo "compare_reader: GNU time is missing (scripts/setup installs it)" >&2
  exit 1
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

for copies in 1 10 40; do
  "$python" bench/workbench/penn2corpus.py --copies "$copies" "$data/train.mrg" "$data/dev.mrg" \
    > "$work/wsj$copies.corpus"
done
mkdir "$work/penn"
for _ in $(seq 10); do cat "$data/train.mrg" "$data/dev.mrg"; done > "$work/penn/wsj10.mrg"

# measure COMMAND...: "cpu_seconds wall_seconds peak_kb" of one run.
measure() {
  /usr/bin/time -f '%U %S %e %M' -o "$work/time" "$@" > "$work/out"
  awk '{ printf "%.3f %.2f %d\n", $1 + $2, $3, $4 }' "$work/time"
}

# best COMMAND...: the run of least CPU time out of $runs.
best() {
  local line best_line="" best_cpu=""
  for _ in $(seq "$runs"); do
    line=$(measure "$@")
    if [ -z "$best_line" ] || awk -v a="${line%% *}" -v b="$best_cpu" 'BEGIN { exit !(a < b) }'; then
      best_line=$line
      best_cpu=${line%% *}
    fi
  done
  echo "$best_line"
}

declare -A cpu wall peak
for copies in 1 10 40; do
  read -r cpu[$copies] wall[$copies] peak[$copies] < <(best "$bin" "$work/wsj$copies.corpus" stats)
  nodes=$(awk -F': ' '$1 == "nodes" { print $2 }' "$work/out")
  trees=$(awk -F': ' '$1 == "trees" { print $2 }' "$work/out")
  [ "$copies" = 10 ] && nodes10=$nodes && trees10=$trees
  printf 'arbora-batch, %2d copies (%d trees, %d nodes, %.1f MB): %s s cpu (%s s wall), peak %.1f MB\n' \
    "$copies" "$trees" "$nodes" "$(stat -c %s "$work/wsj$copies.corpus" | awk '{ print $1 / 1e6 }')" \
    "${cpu[$copies]}" "${wall[$copies]}" "$(awk -v k="${peak[$copies]}" 'BEGIN { print k / 1024 }')"
done
linear=$(awk -v a="${cpu[1]}" -v b="${cpu[10]}" -v c="${cpu[40]}" \
  'BEGIN { printf "1/10/40 copies %.3f/%.3f/%.3f s cpu, per copy %.3f/%.3f/%.3f s", a, b, c, a, b / 10, c / 40 }')

if "$python" -c 'import nltk' 2> /dev/null; then
  cat > "$work/nltk_read.py" << 'EOF'
import sys
from nltk.corpus.reader import BracketParseCorpusReader
trees = list(BracketParseCorpusReader(sys.argv[1], [sys.argv[2]]).parsed_sents())
print(len(trees))
EOF
  read -r ncpu nwall npeak < <(measure "$python" "$work/nltk_read.py" "$work/penn" wsj10.mrg)
  printf 'NLTK BracketParseCorpusReader, 10 copies (%d trees): %s s cpu (%s s wall), peak %.1f MB\n' \
    "$(cat "$work/out")" "$ncpu" "$nwall" "$(awk -v k="$npeak" 'BEGIN { print k / 1024 }')"
  awk -v a="${cpu[10]}" -v b="$ncpu" -v m="${peak[10]}" -v n="$npeak" -v nodes="$nodes10" \
    -v trees="$trees10" -v linear="$linear" 'BEGIN {
      printf "compare_reader: %d trees, %d nodes: arbora %.3f s cpu, %.1f MB; NLTK %.2f s cpu, %.1f MB; " \
             "time ratio %.1f (target >= 50), memory ratio %.2f (target >= 6); %s\n",
             trees, nodes, a, m / 1024, b, n / 1024, b / a, n / m, linear }'
else
  echo "compare_reader: NLTK is not installed (python3-nltk); arbora alone, 10 copies: ${cpu[10]} s cpu," \
    "$(awk -v k="${peak[10]}" 'BEGIN { printf "%.1f", k / 1024 }') MB; $linear"
fi
