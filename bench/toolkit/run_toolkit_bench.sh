#!/usr/bin/env bash
# Symbol-table insertion/lookup of 1,000,000 treebank-like labels and SumProbs.
# Prints the summary figures on its last line.
set -euo pipefail
cd "$(dirname "$0")/../.."
bin=${BUILD_DIR:-build}/bin
if [ ! -x "$bin/bench_toolkit" ]; then
  echo "run_toolkit_bench: $bin/bench_toolkit is not built (cmake --build --preset default)" >&2
  exit 2
fi
exec "$bin/bench_toolkit" "$@"
