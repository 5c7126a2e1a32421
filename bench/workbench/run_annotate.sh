#!/usr/bin/env bash
# An annotator's waiting times: from "select" to the filled selector for a
# category with 5,000 distinct tags (target under 50 ms), and "Replace all" of
# a semantic substring over the 100,000-tree synthetic corpus (target under
# 5 s), in the core and in a tree window on the offscreen platform.
# Builds nothing; run `make build` (or cmake --build --preset default) first.
set -euo pipefail
cd "$(dirname "$0")/../.."
bin=${BUILD_DIR:-build}/bin/bench-annotate
if [ ! -x "$bin" ]; then
  echo "run_annotate: $bin is not built yet" >&2
  exit 1
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -m 700 "$work/xdg"
QT_QPA_PLATFORM=offscreen QT_LOGGING_RULES='qt.qpa.*=false' XDG_RUNTIME_DIR="$work/xdg" \
  "$bin" --tags 5000 --trees 100000 --runs 5
