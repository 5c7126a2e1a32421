#!/usr/bin/env bash
# The proposer's time per tree of 30 nodes with the statistics of the
# 100,000-tree synthetic corpus: on unchecked trees ("Propose an annotation")
# and on checked trees unchecked first ("Propose and evaluate results").
# Target: under 5 ms per tree. Builds nothing; run `make build` first.
set -euo pipefail
cd "$(dirname "$0")/../.."
bin=${BUILD_DIR:-build}/bin/bench-propose
if [ ! -x "$bin" ]; then
  echo "run_propose: $bin is not built yet" >&2
  exit 1
fi
"$bin" --trees 100000 --nodes 30 --runs 3
