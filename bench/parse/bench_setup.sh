# Sourced by the parsing benchmarks, from the project root, after "set -euo pipefail":
# bench_setup NAME [TRAIN.mrg [DEV.txt [DEV.mrg]]] sets train, dev and gold (defaults: the
# WSJ sample under ../shared), bin (BUILD_DIR, default build, /bin) and work (KEEP=DIR
# keeps the model, parses and logs there; otherwise a temporary folder removed at exit),
# and ends with status 2 when a program is not built or a file cannot be read.
bench_setup() {
  local name=$1 p f
  shift
  train=$(realpath "${1:-../shared/data/wsj-sample/train.mrg}")
  dev=$(realpath "${2:-../shared/data/wsj-sample/dev.txt}")
  gold=$(realpath "${3:-../shared/data/wsj-sample/dev.mrg}")
  bin=$(realpath "${BUILD_DIR:-build}/bin")
  for p in vartok-train vartok-parse vartok-eval; do
    if [ ! -x "$bin/$p" ]; then
      echo "$name: $bin/$p is not built (cmake --build --preset default)" >&2
      exit 2
    fi
  done
  for f in "$train" "$dev" "$gold"; do
    [ -r "$f" ] || { echo "$name: $f cannot be read" >&2; exit 2; }
  done
  if [ -n "${KEEP:-}" ]; then
    work=$(realpath -m "$KEEP"); rm -rf "$work"; mkdir -p "$work"
  else
    work=$(mktemp -d); trap 'rm -rf "$work"' EXIT
  fi
}
