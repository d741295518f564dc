#!/usr/bin/env bash
# The engine, the render-engine tool and the suites labelled "portable" (tests/CMakeLists.txt)
# cross-built for arm64 with Debian's GCC, without GL and Java, and run under qemu-user.
# With GCC, Highway compiles its run-time dispatch for NEON, SVE and SVE2 (with clang only
# NEON; the cross job builds and runs clang's), and the suites run on an emulated
# processor that has all three, so that every compiled target is tested. The dispatcher's
# choice, and the pixel kernels', are shown on processors with SVE2 (long and short
# vectors), with SVE alone and with NEON alone, and on each the digests of fixed CPU filter
# and lattice outputs must equal those of x86-64 (the release job's build, reused).
source "$(dirname "$0")/common.sh"

# Without debug information: nothing here reads it, and it only lengthens the build.
cmake -S . -B build/arm64-gcc -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" \
  -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/aarch64-linux-gcc.cmake \
  -DRENDER_ENGINE_GL=OFF -DRENDER_ENGINE_JAVA=OFF
cmake --build build/arm64-gcc -j "$jobs"

# Emulated, the round trip of every built-in look through every lattice format takes a
# minute: five looks stand for the nineteen here (the identity, the three that clip when
# resampled, the last); native runs take them all.
other_looks=""
for look in 1 3 4 5 6 7 8 9 10 11 13 14 16 17; do other_looks+=":EveryLook/RoundTrip.*/$look"; done
(cd build/arm64-gcc && GTEST_FILTER="*-${other_looks#:}" ctest -L portable --output-on-failure -j "$jobs")

x86_64_digests
# qemu's processors: "max" has SVE2 (and SVE) with 64-byte vectors, and with 16-byte ones
# as most processors with SVE2 build it; "a64fx" SVE alone (64 bytes), "neoverse-n1" NEON
# alone. The pixel kernels run NEON's loops in place of SVE's with vectors of up to 64
# bytes for the tone tables and of 16 for the others; the lattice kernels keep the
# dispatched target.
short_sve2=max,sve-default-vector-length=16
declare -A best_target=([max]=SVE2 [$short_sve2]=SVE2 [a64fx]=SVE [neoverse-n1]=NEON)
declare -A pixel_targets=([max]="NEON SVE2" [$short_sve2]="NEON NEON" [a64fx]="NEON SVE" [neoverse-n1]="NEON NEON")
for cpu in max "$short_sve2" a64fx neoverse-n1; do
  check_pixel_kernel_targets "arm64-$cpu" build/arm64-gcc "${pixel_targets[$cpu]}" qemu-aarch64 -cpu "$cpu"
  check_arm64_outputs arm64 build/arm64-gcc "$cpu" "${best_target[$cpu]}"
done

# The tone tables on NEON within 3 arm64 instructions per pixel, as qemu counts them, on
# NEON alone and in place of SVE2's 16-byte vectors (seconds each).
ARM64_CPUS="neoverse-n1 $short_sve2" ARM64_MOST_PER_PIXEL=3 bench/arm64_per_pixel.sh build/arm64-gcc \
  BrightnessFilter ContrastFilter TemperatureFilter
