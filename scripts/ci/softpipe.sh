#!/usr/bin/env bash
# The GL suites again under Mesa's softpipe, a second conforming driver that rounds
# otherwise than llvmpipe (the intensity and chain suites among them: the looks' blend
# programs and what they promise about a look's colour are shaders of their own), and the
# suite that draws every GLES filter under both and compares them. Reuses the release
# job's build (configured the same way, so nothing is rebuilt when that job ran first).
source "$(dirname "$0")/common.sh"
dir=build/release
cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DRENDER_ENGINE_BENCHMARKS=ON
cmake --build "$dir" -j "$jobs" --target test_gles test_ky5 test_lattice_gl test_drivers test_intensity test_chain
(cd "$dir" && GALLIUM_DRIVER=softpipe ctest --output-on-failure -j "$jobs" -R '^test_(gles|ky5|lattice_gl|drivers|intensity|chain)$')
