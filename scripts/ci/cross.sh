#!/usr/bin/env bash
# The Android targets with clang and lld at -Werror: the whole library (GLES back end and
# JNI bridge) for arm64 and 32-bit ARM on Debian's cross sysroots, and library and tool for
# x86-64. Every library (and the release job's GCC one) must have 16 KB aligned segments
# and load with 4 KB as with 16 KB pages; the arm64 one must export exactly the committed
# list. Its clang-built kernels run under qemu as well (the last step).
source "$(dirname "$0")/common.sh"

# check_page_size LIBRARY: every loadable segment aligned to 16 KB (or more).
check_page_size() {
  local align
  for align in $(readelf -lW "$1" | awk '$1 == "LOAD" { print $NF }'); do
    if ((align < 16384)); then
      echo "$1: a LOAD segment aligned to $align, below 16 KB; devices with 16 KB pages refuse it" >&2
      return 1
    fi
  done
  echo "$1: every LOAD segment aligned to 16 KB"
}

# check_relro_mapped LIBRARY: with 4 KB and with 16 KB pages, the range made read-only
# after relocation ends within the pages of the segment that holds it.
check_relro_mapped() {
  local starts=() ends=() relro_start='' relro_end='' kind offset vaddr paddr filesz memsz page i
  while read -r kind offset vaddr paddr filesz memsz _; do
    case $kind in
      LOAD) starts+=($((vaddr))) ends+=($((vaddr + memsz))) ;;
      GNU_RELRO) relro_start=$((vaddr)) relro_end=$((vaddr + memsz)) ;;
    esac
  done < <(readelf -lW "$1" | grep -E '^ +(LOAD|GNU_RELRO) ')
  ((${#starts[@]})) || { echo "$1: no loadable segments" >&2; return 1; }
  [ -n "$relro_start" ] || return 0
  for page in 4096 16384; do
    local covered=0
    for i in "${!starts[@]}"; do
      if ((starts[i] <= relro_start && (relro_end + page - 1) / page <= (ends[i] + page - 1) / page)); then
        covered=1
      fi
    done
    if ((!covered)); then
      printf '%s: the range read-only after relocation ends past the pages its segment maps with %d-byte pages; the loader refuses such a file\n' "$1" "$page" >&2
      return 1
    fi
  done
}

# build TARGET TARGETS...: configures build/cross-TARGET with TARGET's toolchain, builds.
build() {
  local target=$1
  shift
  cmake -S . -B "build/cross-$target" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_TOOLCHAIN_FILE="cmake/toolchains/$target-linux-clang.cmake" \
    -DRENDER_ENGINE_BENCHMARKS=OFF "${build_options[@]}"
  cmake --build "build/cross-$target" -j "$jobs" --target "$@"
}

# The suites of the code that compilers treat differently: the vector kernels, the lattice
# lookups, the CPU filters, the tables.
kernel_suites=(test_simd test_lattice test_cpu test_tables)
kernel_suites_pattern="^($(IFS='|'; echo "${kernel_suites[*]}"))\$"

build_options=(-DRENDER_ENGINE_TESTS=OFF -DRENDER_ENGINE_TOOLS=OFF)
build aarch64 render_engine
build armv7a render_engine
build_options=(-DRENDER_ENGINE_TESTS=ON)
build x86_64 render_engine render-engine "${kernel_suites[@]}" output_digest

# The size shipped, without symbols: each target's library through its binutils' strip.
declare -A strip_of=([aarch64]=aarch64-linux-gnu-strip [armv7a]=arm-linux-gnueabihf-strip [x86_64]=strip)
for target in aarch64 armv7a x86_64; do
  library=build/cross-$target/librender_engine.so
  check_page_size "$library"
  check_relro_mapped "$library"
  "${strip_of[$target]}" -o build/cross-$target/stripped.so "$library"
  echo "  $target: $(wc -c <build/cross-$target/stripped.so) bytes stripped"
done
if [ -f build/release/librender_engine.so ]; then
  check_page_size build/release/librender_engine.so
  check_relro_mapped build/release/librender_engine.so
fi
bash scripts/update-exports.sh --check build/cross-aarch64

# Clang's x86-64 code run here, on the library's own objects: the kernel suites go through
# every target that the processor runs, among them Highway's emulated 128-bit fallback,
# which clang compiles in where GCC has the plain loops. The targets must be GCC's with
# that one in place of the plain loops, and the output digests GCC's.
(cd build/cross-x86_64 && ctest -R "$kernel_suites_pattern" --output-on-failure -j "$jobs")
x86_64_digests
gcc_targets=$(runnable_targets build/release)
clang_targets=$(runnable_targets build/cross-x86_64)
if [ "$clang_targets" != "${gcc_targets% SCALAR} EMU128" ]; then
  echo "clang x86-64 runs the targets $clang_targets, GCC $gcc_targets: expected GCC's with EMU128 for SCALAR" >&2
  exit 1
fi
check_outputs clang-x86_64 build/cross-x86_64 "${gcc_targets%% *}"

# Clang's arm64 code run, not only compiled: the kernel suites built without GL and Java,
# at the library's -O2 without its debug information (which only lengthens the build), and
# run under qemu on a processor with SVE2, where clang's Highway build still has NEON
# alone; then the output digests must equal x86-64's.
cmake -S . -B build/cross-aarch64-tests -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" \
  -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/aarch64-linux-clang.cmake \
  -DRENDER_ENGINE_GL=OFF -DRENDER_ENGINE_JAVA=OFF -DRENDER_ENGINE_TOOLS=OFF -DRENDER_ENGINE_BENCHMARKS=OFF
cmake --build build/cross-aarch64-tests -j "$jobs" --target "${kernel_suites[@]}" output_digest counted_runs
(cd build/cross-aarch64-tests && ctest -R "$kernel_suites_pattern" --output-on-failure -j "$jobs")
check_arm64_outputs arm64-clang build/cross-aarch64-tests max NEON
# Clang's tone tables on NEON, the ones that Android runs, held to 3 instructions per pixel
# as the arm64 job holds GCC's (seconds).
ARM64_CPUS=neoverse-n1 ARM64_MOST_PER_PIXEL=3 bench/arm64_per_pixel.sh build/cross-aarch64-tests \
  BrightnessFilter ContrastFilter TemperatureFilter
