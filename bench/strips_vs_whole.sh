#!/usr/bin/env bash
# The tool on a 20 MP PNG (5472 x 3648) through the CPU lattice filter and a GLES look,
# streamed in strips (the default) against the same run on the whole image, best of
# five each, with the peak memory of each: bash bench/strips_vs_whole.sh [BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
tool=${1:-build/release}/tools/render-engine
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
python3 bench/make_gradient_png.py 5472 3648 "$work/photo.png"

best_of_five() {
  local best=999999 memory=0
  for _ in 1 2 3 4 5; do
    /usr/bin/time -f "%e %M" -o "$work/time" "$tool" apply "$@" "$work/photo.png" "$work/out.png" >/dev/null
    read -r seconds kib <"$work/time"
    best=$(python3 -c "print(min($best, $seconds))")
    memory=$kib
  done
  echo "$best s, $((memory / 1024)) MiB"
}

for filter in "--filter FilterTable --backend cpu --table effect:7" "--filter Ky5VignetteFilterGL"; do
  # shellcheck disable=SC2086
  echo "$filter: strips $(best_of_five $filter), whole image $(best_of_five $filter --whole-image)"
done
