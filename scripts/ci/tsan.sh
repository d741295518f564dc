#!/usr/bin/env bash
# The CPU and lattice suites under ThreadSanitizer: one filter shared by threads that set
# parameters and run it. Only those two suites are built.
source "$(dirname "$0")/common.sh"
dir=build/ci-tsan
cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DRENDER_ENGINE_TSAN=ON \
  -DRENDER_ENGINE_JAVA=OFF -DRENDER_ENGINE_TOOLS=OFF -DRENDER_ENGINE_BENCHMARKS=OFF
cmake --build "$dir" -j "$jobs" --target test_cpu test_lattice
export TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1"
(cd "$dir" && ctest --output-on-failure -j "$jobs" -R '^test_(cpu|lattice)$')
