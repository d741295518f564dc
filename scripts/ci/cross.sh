#!/usr/bin/env bash
# The Android targets with clang and lld at -Werror: the whole library (GLES back end and
# JNI bridge) for arm64 and 32-bit ARM on Debian's cross sysroots, and library and tool for
# x86-64. Every library (and the release job's GCC one) must have 16 KB aligned segments;
# the arm64 one must export exactly the committed list.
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

# build TARGET TARGETS...: configures build/cross-TARGET with TARGET's toolchain, builds.
build() {
  local target=$1
  shift
  cmake -S . -B "build/cross-$target" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_TOOLCHAIN_FILE="cmake/toolchains/$target-linux-clang.cmake" \
    -DRENDER_ENGINE_TESTS=OFF -DRENDER_ENGINE_BENCHMARKS=OFF "${build_options[@]}"
  cmake --build "build/cross-$target" -j "$jobs" --target "$@"
}

build_options=(-DRENDER_ENGINE_TOOLS=OFF)
build aarch64 render_engine
build armv7a render_engine
build_options=()
build x86_64 render_engine render-engine

# The size shipped, without symbols: each target's library through its binutils' strip.
declare -A strip_of=([aarch64]=aarch64-linux-gnu-strip [armv7a]=arm-linux-gnueabihf-strip [x86_64]=strip)
for target in aarch64 armv7a x86_64; do
  library=build/cross-$target/librender_engine.so
  check_page_size "$library"
  "${strip_of[$target]}" -o build/cross-$target/stripped.so "$library"
  echo "  $target: $(wc -c <build/cross-$target/stripped.so) bytes stripped"
done
[ ! -f build/release/librender_engine.so ] || check_page_size build/release/librender_engine.so
bash scripts/update-exports.sh --check build/cross-aarch64
