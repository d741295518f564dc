#!/usr/bin/env bash
# Instructions per pixel of each GLES filter's draws on 512 x 512 under llvmpipe, counted
# by callgrind: a figure that a loaded machine cannot move. llvmpipe rasterises on the
# calling thread (LP_NUM_THREADS=0), and only the measured draws of the 512x512 runs are
# counted, each finished with glFinish (a draw left unfinished under a later one that
# covers it may be shaded only in part); NoneFilter is the pass-through.
#
#   bench/callgrind_gl_per_pixel.sh BUILD_DIR [FILTER...]
#   bench/callgrind_gl_per_pixel.sh BUILD_DIR --intensity [LOOK...]
#
# FILTER is a catalogue name ("Multiple13Filter"); by default every GLES filter that
# gl_filters_bench draws. With --intensity, each look (by default every GLES look with an
# "intensity", FilterTable among them) is counted at intensity 1.0 and at 0.5 in
# chain_bench's runs, with the second as a ratio to the first.
set -euo pipefail
build=${1:?usage: $0 BUILD_DIR [--intensity] [FILTER...]}
shift
intensity=false
if [ "${1:-}" = --intensity ]; then
  intensity=true
  shift
fi
filters=("$@")
# The size and the draws of each counted run (kCountedSize, kCountedDraws in bench_support.h).
readonly kSize=512x512 kPixels=$((512 * 512)) kDraws=4

if $intensity; then
  program=$build/bench/chain_bench
  runs_of() { echo "^Intensity/$1/1.0/$kSize/" "^Intensity/$1/0.5/$kSize/"; }
  listed="s|^Intensity/\\([^/]*\\)/1\\.0/$kSize/.*|\\1|p"
else
  program=$build/bench/gl_filters_bench
  runs_of() { echo "^GlFilters/$1/$kSize/"; }
  listed="s|^GlFilters/\\([^/]*\\)/$kSize/.*|\\1|p"
fi
if [ ${#filters[@]} -eq 0 ]; then
  mapfile -t filters < <("$program" --benchmark_list_tests | sed -n "$listed")
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
per_pixel() {
  LP_NUM_THREADS=0 RENDER_ENGINE_LOG=off valgrind --tool=callgrind --callgrind-out-file="$work/out" \
    --toggle-collect='bench::finished_draw*' "$program" --benchmark_filter="$1" >"$work/log" 2>&1
  local instructions
  instructions=$(sed -n 's/^totals: *//p' "$work/out")
  awk -v n="${instructions:-0}" -v pixels=$((kPixels * kDraws)) 'BEGIN { printf "%.2f", n / pixels }'
}
for filter in "${filters[@]}"; do
  read -r -a runs <<<"$(runs_of "$filter")"
  if $intensity; then
    whole=$(per_pixel "${runs[0]}")
    half=$(per_pixel "${runs[1]}")
    awk -v filter="$filter" -v whole="$whole" -v half="$half" 'BEGIN {
      printf "%-24s 1.0: %8.2f  0.5: %8.2f instructions per pixel  0.5/1.0: %.3f\n", filter, whole, half,
        (whole > 0 ? half / whole : 0) }'
  else
    printf '%-24s %8s instructions per pixel\n' "$filter" "$(per_pixel "${runs[0]}")"
  fi
done
