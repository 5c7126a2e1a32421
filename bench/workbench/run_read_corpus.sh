#!/usr/bin/env bash
# Reader speed and memory: readcorpus with full statistics on the 100,000-tree
# synthetic corpus (MB/s, bytes per node). Builds nothing.
set -euo pipefail
cd "$(dirname "$0")/../.."
bin=${BUILD_DIR:-build}/bin/bench-read-corpus
if [ ! -x "$bin" ]; then
  echo "run_read_corpus: $bin is not built yet" >&2
  exit 1
fi
exec "$bin" "$@"
