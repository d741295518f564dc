#!/usr/bin/env bash
# Instructions per pixel of each GLES filter's draws on 512 x 512 under llvmpipe, counted
# by callgrind: a figure that a loaded machine cannot move. llvmpipe rasterises on the
# calling thread (LP_NUM_THREADS=0), and only the measured draws of gl_filters_bench's
# 512x512 runs are counted, each finished with glFinish (a draw left unfinished under a
# later one that covers it may be shaded only in part); NoneFilter is the pass-through.
#
#   bench/callgrind_gl_per_pixel.sh BUILD_DIR [FILTER...]
#
# FILTER is a catalogue name ("Multiple13Filter"); by default every GLES filter that
# gl_filters_bench draws.
set -euo pipefail
program=${1:?usage: $0 BUILD_DIR [FILTER...]}/bench/gl_filters_bench
shift
filters=("$@")
if [ ${#filters[@]} -eq 0 ]; then
  mapfile -t filters < <("$program" --benchmark_list_tests | sed -n 's|^GlFilters/\([^/]*\)/512x512/.*|\1|p')
fi
# The draws of each 512x512 run (kCountedDraws in gl_filters_bench.cpp).
readonly kPixels=$((512 * 512)) kDraws=4

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for filter in "${filters[@]}"; do
  LP_NUM_THREADS=0 RENDER_ENGINE_LOG=off valgrind --tool=callgrind --callgrind-out-file="$work/out" \
    --toggle-collect='bench::finished_draw*' "$program" --benchmark_filter="^GlFilters/${filter}/512x512/" \
    >"$work/log" 2>&1
  instructions=$(sed -n 's/^totals: *//p' "$work/out")
  awk -v filter="$filter" -v n="${instructions:-0}" -v pixels=$((kPixels * kDraws)) \
    'BEGIN { printf "%-24s %8.2f instructions per pixel\n", filter, n / pixels }'
done
