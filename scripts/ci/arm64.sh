#!/usr/bin/env bash
# The engine cross-built for arm64 with clang, without GL and Java: the suites labelled
# "portable" (tests/CMakeLists.txt) run under qemu-user, and the digests of fixed CPU filter
# and lattice outputs must equal those of the x86-64 build (the release job's, reused).
source "$(dirname "$0")/common.sh"

cmake -S . -B build/arm64 -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/aarch64-linux-clang.cmake \
  -DRENDER_ENGINE_GL=OFF -DRENDER_ENGINE_JAVA=OFF -DRENDER_ENGINE_TOOLS=OFF
cmake --build build/arm64 -j "$jobs"
(cd build/arm64 && ctest -L portable --output-on-failure -j "$jobs")

[ -f build/release/build.ninja ] || cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build/release -j "$jobs" --target output_digest
mkdir -p build/digests
RENDER_ENGINE_LOG=off build/release/tests/output_digest >build/digests/x86_64.txt
RENDER_ENGINE_LOG=off qemu-aarch64 -cpu max build/arm64/tests/output_digest >build/digests/arm64.txt
if ! diff -u build/digests/x86_64.txt build/digests/arm64.txt; then
  echo "arm64: the outputs above differ from x86-64 (- x86-64, + arm64)" >&2
  exit 1
fi
echo "arm64: $(wc -l <build/digests/arm64.txt) output digests equal to x86-64"
