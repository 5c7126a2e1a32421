#!/usr/bin/env bash
# Writer speed: save_corpus on the 100,000-tree synthetic corpus, in MB/s.
# Builds nothing; run `make build` (or cmake --build --preset default) first.
set -euo pipefail
cd "$(dirname "$0")/../.."
bin=${BUILD_DIR:-build}/bin/bench-save-corpus
if [ ! -x "$bin" ]; then
  echo "run_save_corpus: $bin is not built yet" >&2
  exit 1
fi
exec "$bin" --trees 100000 --runs 3
