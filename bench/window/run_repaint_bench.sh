#!/usr/bin/env bash
# Repaint cost of a tree window: layout and painting of a generated 2,000-node
# tree into an offscreen image. Target: under 16 ms per repaint (one frame at
# 60 Hz), so that scrolling stays smooth. Prints the figure on its last line;
# exits 1 when the target is missed.
#
# Usage: bench/window/run_repaint_bench.sh [NODES (default 2000)] [REPEATS (default 200)]
#   BUILD_DIR (default build) holds bin/repaint_bench and bin/window_bench_gen.
set -euo pipefail
cd "$(dirname "$0")/../.."
nodes=${1:-2000}
repeats=${2:-200}
bin=${BUILD_DIR:-build}/bin
for p in repaint_bench window_bench_gen; do
  if [ ! -x "$bin/$p" ]; then
    echo "run_repaint_bench: $bin/$p is not built (cmake --build --preset default)" >&2
    exit 2
  fi
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -m 700 "$work/xdg"
"$bin/window_bench_gen" "$work/tree.corpus" "$nodes"
QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR="$work/xdg" "$bin/repaint_bench" "$work/tree.corpus" "$repeats"
