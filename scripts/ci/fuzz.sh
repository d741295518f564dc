#!/usr/bin/env bash
# Bounded fuzzing of the lattice file parsers (.cube text, lattice image layouts) with
# libFuzzer under AddressSanitizer and UndefinedBehaviorSanitizer: only the targets and
# the sources they need are built, with clang; each target runs for a fixed time on a
# copy of the committed seed corpus, both at once.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

seconds=${RENDER_ENGINE_FUZZ_SECONDS:-60}
out=build/fuzz
rm -rf "$out"
mkdir -p "$out/objects"
flags=(-std=c++17 -O1 -g -ffp-contract=off -fno-omit-frame-pointer -fno-sanitize-recover=undefined -Ijni/filters)
sources=(jni/filters/lattice/lattice_io*.cpp jni/filters/lattice/filter_table.cpp
  jni/filters/lattice/lattice_effects.cpp jni/filters/lattice/effect_routines.cpp jni/filters/tables/color_tables.cpp)

printf '%s\n' "${sources[@]}" | xargs -P "$jobs" -I{} sh -c \
  'clang++-14 "$@" -fsanitize=fuzzer-no-link,address,undefined -c {} -o '"$out"'/objects/$(basename {} .cpp).o' \
  sh "${flags[@]}"

targets=(cube_fuzzer image_layout_fuzzer)
for target in "${targets[@]}"; do
  clang++-14 "${flags[@]}" -fsanitize=fuzzer,address,undefined "fuzz/${target}.cpp" "$out"/objects/*.o \
    -o "$out/${target}" &
done
wait

declare -A corpus=([cube_fuzzer]=cube [image_layout_fuzzer]=image)
pids=()
for target in "${targets[@]}"; do
  mkdir -p "$out/corpus-${target}"
  cp "fuzz/corpus/${corpus[$target]}"/* "$out/corpus-${target}/"
  "$out/${target}" -max_total_time="$seconds" -max_len=16384 -timeout=10 -rss_limit_mb=2048 \
    -print_final_stats=1 "$out/corpus-${target}" > "$out/${target}.log" 2>&1 &
  pids+=($!)
done
status=0
for i in "${!targets[@]}"; do
  if wait "${pids[$i]}"; then
    echo "${targets[$i]}: $(grep -E '^stat::number_of_executed_units' "$out/${targets[$i]}.log" | awk '{print $2}') runs, no fault"
  else
    status=1
    echo "${targets[$i]}: FAILED"
    tail -n 60 "$out/${targets[$i]}.log"
  fi
done
exit "$status"
