#!/usr/bin/env bash
# Instructions per pixel of each CPU filter's process on 512 x 512, counted by callgrind: a
# figure that a loaded machine cannot move. Each filter runs a fixed number of times (the
# 512x512 runs of cpu_filters_bench); only its process is counted, table builds included.
#
#   bench/callgrind_per_pixel.sh BUILD_DIR [FILTER_RUN...]
#
# FILTER_RUN is a benchmark name without the size ("BrightnessFilter", "FilterTable/random",
# "TimeTunnelFilter/threads:8" for the run on 8 of the engine's threads, counted over all of
# them); by default every CPU filter, and the time tunnel on threads. Prints the vector target
# that the kernels dispatched to.
set -euo pipefail
program=${1:?usage: $0 BUILD_DIR [FILTER_RUN...]}/bench/cpu_filters_bench
shift
runs=("$@")
if [ ${#runs[@]} -eq 0 ]; then
  runs=(NoneFilter BrightnessFilter ContrastFilter TemperatureFilter SaturationFilter HalationFilter
    BackgroundBlurFilter TimeTunnelFilter TimeTunnelFilter/threads:8 DistortedFilter ExtrusionFilter MirrorFilter
    FilterTable FilterTable/random FilterTable/trilinear FilterTable/trilinear/random
    FilterTable/tetrahedral FilterTable/tetrahedral/random FilterTable/nearest FilterTable/nearest/random)
fi
# Four timed runs and the one before them that makes threads and tables.
readonly kPixels=$((512 * 512)) kRuns=5

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for run in "${runs[@]}"; do
  valgrind --tool=callgrind --callgrind-out-file="$work/out" "$program" --benchmark_filter="^${run}/512x512/" \
    >"$work/log" 2>&1
  target=$(sed -n 's/^simd_target: *//p' "$work/log" | head -n 1)
  # The inclusive count of the outermost process entry: callgrind lists the parts of it that
  # were inlined from other files as entries of their own, each within the outermost one.
  # The engine's threads count apart, under their loop; a band lambda named after process
  # holds the bands of every thread, so only process itself is matched.
  instructions=$(callgrind_annotate --inclusive=yes "$work/out" |
    awk '/:[A-Za-z0-9_]*RS::process\(RenderObject\*, RenderObject\*\)( \[|$)/ { gsub(",", "", $1); if ($1 + 0 > max) max = $1 + 0 }
         /CpuWorkers::workerLoop\(int\)/ { gsub(",", "", $1); if ($1 + 0 > workers) workers = $1 + 0 }
         END { print max + workers }')
  awk -v run="$run" -v target="$target" -v n="$instructions" -v pixels=$((kPixels * kRuns)) \
    'BEGIN { printf "%-24s %-8s %8.2f instructions per pixel\n", run, target, n / pixels }'
done
