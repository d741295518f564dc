#!/usr/bin/env bash
# Instructions per pixel of CPU filter runs in an arm64 build, under qemu-user on processors
# with NEON alone, with SVE and with SVE2, counted by qemu itself: its log of every block of
# arm64 code it translates (in_asm: the block's instructions) and of every block it runs
# (exec, with the blocks unchained so that each run is logged). Each run is counted twice,
# the filter's process once and five times on 512 x 512 (bench/counted/counted_runs.cpp);
# the difference over four images' pixels leaves out the program's start and end, and counts
# the table builds and everything else that process does. Builds nothing: give it the build
# directory of scripts/ci/arm64.sh (build/arm64-gcc) or any arm64 build with the tests.
#
#   bench/arm64_per_pixel.sh BUILD_DIR [FILTER_RUN...]
#
# FILTER_RUN as cpu_filters_bench names it without the size ("BrightnessFilter",
# "FilterTable/trilinear"; counted_runs --list names them all); by default the tone tables,
# Saturation, Halation and the trilinear lattice. ARM64_CPUS overrides the processors, as
# qemu's -cpu takes them: by default neoverse-n1 (NEON), a64fx (SVE, 64-byte vectors) and
# max with 16-byte vectors (SVE2 as most processors that have it build it). Each line names
# the target that the kernels dispatched to, the SVE vector length in bytes, and the targets
# that the tone tables and the other pixel kernels run on ("tones:NEON others:SVE2"). With
# ARM64_MOST_PER_PIXEL=N the script fails when a run takes more than N instructions per pixel
# (the arm64 and cross jobs hold GCC's and clang's tone tables on NEON to 3 so).
set -euo pipefail
program=${1:?usage: $0 BUILD_DIR [FILTER_RUN...]}/bench/counted_runs
shift
[ -x "$program" ] || { echo "$0: no $program: build the arm64 tree with its tests first" >&2; exit 2; }
runs=("$@")
if [ ${#runs[@]} -eq 0 ]; then
  runs=(BrightnessFilter ContrastFilter TemperatureFilter SaturationFilter HalationFilter FilterTable/trilinear)
fi
read -r -a cpus <<<"${ARM64_CPUS:-neoverse-n1 a64fx max,sve-default-vector-length=16}"
most=${ARM64_MOST_PER_PIXEL:-}
readonly kPixels=$((512 * 512)) kFewRuns=1 kManyRuns=5

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# count CPU RUN TIMES: the arm64 instructions that counted_runs RUN TIMES executes on CPU;
# its output (the dispatched target) goes to $work/out.
count() {
  rm -f "$work/trace"
  mkfifo "$work/trace"
  # A block translated again at the same address replaces the first; the exec lines give
  # the block's address as the second field between slashes.
  awk 'function address(text) { sub(/^0x/, "", text); sub(/:$/, "", text); sub(/^0+/, "", text); return text }
       /^IN:/ { block = ""; next }
       /^0x[0-9a-f]+:/ { if (block == "") { block = address($1); size[block] = 0 } size[block]++; next }
       /^Trace / { split($0, field, "/"); total += size[address(field[2])] }
       END { printf "%d\n", total }' "$work/trace" >"$work/count" &
  local counter=$!
  if ! qemu-aarch64 -cpu "$1" -d in_asm,exec,nochain -D "$work/trace" "$program" "$2" "$3" >"$work/out"; then
    wait "$counter" || true
    echo "$0: counted_runs $2 $3 failed on -cpu $1" >&2
    exit 1
  fi
  wait "$counter"
  cat "$work/count"
}

over=0
for cpu in "${cpus[@]}"; do
  for run in "${runs[@]}"; do
    few=$(count "$cpu" "$run" $kFewRuns)
    many=$(count "$cpu" "$run" $kManyRuns)
    target=$(sed -n 's/^simd_target: *//p' "$work/out")
    vector=$(sed -n 's/^sve_vector_bytes: *//p' "$work/out")
    tones=$(sed -n 's/^tone_tables_target: *//p' "$work/out")
    others=$(sed -n 's/^other_pixel_kernels_target: *//p' "$work/out")
    awk -v cpu="$cpu" -v run="$run" -v target="$target${vector:+/$vector} tones:$tones others:$others" \
      -v n=$((many - few)) -v pixels=$(((kManyRuns - kFewRuns) * kPixels)) -v most="$most" \
      'BEGIN { printf "%-34s %-24s %-30s %8.2f instructions per pixel\n", cpu, run, target, n / pixels
               if (most != "" && n / pixels > most + 0) { printf "  more than %s\n", most; exit 1 } }' || over=1
  done
done
exit $over
